/*
 * Unlocks levels 1 to nivel through the same prefs a win sets, or deletes all prefs; nivel 0
 * unlocks nothing.
 */
#include "game/savedStateDebug.h"

#include <string>

#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"

namespace hoyo {

void savedStateDebug::anyadolevel() {
    Prefs& prefs = world().prefs();
    for (int i = 1; i <= nivel; ++i) prefs.setInt("LP_level-" + std::to_string(i), 1);
    prefs.flush();
}

void savedStateDebug::resetPrefs() { world().prefs().deleteAll(); }

}  // namespace hoyo

/*
 * Stores FirstTime as 0 and flushes the settings before asking for the splash scene.
 */
#include "shell/initScript.h"

#include "game/GameNames.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"

namespace hoyo {

void initScript::start() {
    world().prefs().setInt("FirstTime", 0);
    world().prefs().flush();
    world().scenes().load(names::kSceneSplash);
}

}  // namespace hoyo

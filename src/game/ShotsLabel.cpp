/*
 * Rebuilds the label's text on each update from the level's shot count and limit, showing 0 shots
 * while the level has no tracker yet.
 */
#include "game/ShotsLabel.h"
#include "platform/ui/Text.h"

#include <string>

#include "game/GlobalGameManager.h"
#include "game/ballController.h"
#include "platform/i18n/Translations.h"
#include "platform/ui/Text.h"

namespace hoyo {

void ShotsLabel::update() {
    if (!level || !label) return;
    int shots = level->tracker() ? level->tracker()->tirosHechos : 0;
    label->text = tr(world(), "Hole {0}   Shots {1} / {2}",
                     {std::to_string(level->nivelActual), std::to_string(shots), std::to_string(level->tirosMax)});
}

}  // namespace hoyo

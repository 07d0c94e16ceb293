#include "game/ShotsLabel.h"
#include "platform/ui/Text.h"

#include <string>

#include "game/GlobalGameManager.h"
#include "game/ballController.h"
#include "platform/ui/Text.h"

namespace hoyo {

void ShotsLabel::update() {
    if (!level || !label) return;
    int shots = level->tracker() ? level->tracker()->tirosHechos : 0;
    label->text = "Hole " + std::to_string(level->nivelActual) + "   Shots " + std::to_string(shots) + " / " +
                  std::to_string(level->tirosMax);
}

}  // namespace hoyo

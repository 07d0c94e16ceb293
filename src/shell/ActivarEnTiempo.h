#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace hoyo {
namespace ui {
class Button;
}

// Keeps a screen's buttons from taking taps for the first 2 seconds of game time after it
// opens, so a tap meant for the screen before does not land on them.
class ActivarEnTiempo : public Component {
public:
    static constexpr double kEspera = 2.0;

    std::vector<Ref<ui::Button>> botones;

    void start() override;

private:
    void hacerInteractuables(bool si);
    Routine activarTrasEspera();
};

}  // namespace hoyo

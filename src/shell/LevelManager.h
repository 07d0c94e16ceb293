#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace hoyo {

class AudioSource;
namespace ui {
class Button;
}

// The level grid of "Levels": fills the sixty buttons from the saved progress (locks,
// stars, milestone markers), starts a level, goes back to the main menu, and asks the
// mediation for a rewarded video as the scene is set up, so that the offer in play can
// have one ready.
class LevelManager : public Component {
public:
    static constexpr int kLevels = 60;

    Ref<AudioSource> click;

    void awake() override;
    void start() override { FillGridWorld1(); }

    void FillGridWorld1();
    void LoadLevel(int level);
    void Volver();

    // The button of level j + 1 once the grid is filled; empty before.
    ui::Button* botonDe(int j) const;

    // Levels whose button shows the milestone marker "Activador".
    static bool tieneActivador(int nivel);
    static std::string nombreBoton(int j) { return "Level (" + std::to_string(j) + ")"; }

private:
    void pedirIncentivado();
    // Throws when the button or one of its children is missing; the filling stops there.
    void rellenarBoton(int j);

    std::vector<Ref<ui::Button>> boton;
};

}  // namespace hoyo

#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace hoyo {

class AudioSource;
class EstrellasNiveles;
class IncentivadoEventArgs;
class PubliController;
class GlobalGameManager;
class playerController;
namespace ui {
class Image;
}

// One attempt at a level: loads the course and scenery, reacts to the hole, water, the
// area around the hole and the borders, awards and stores the stars, and handles the
// buttons of the win, loss and pause panels.
class ballController : public Component {
public:
    Ref<GameObject> pelotaDeVerdad;
    Ref<ui::Image> estrella1bloq, estrella2bloq, estrella3bloq;
    int estrellanormal = 0;  // the won-star picture (a texture of the 2D canvas)
    Ref<GameObject> panelGanar, panelPerder, panelPausa;
    Ref<GameObject> botonPausa;
    Ref<AudioSource> click, sonidoWin, sonidoPerder, bolaFuera, bolaChoca;
    std::array<Ref<AudioSource>, 3> sonidoEstrellas;

    std::int32_t nivelActual = 0;
    std::int32_t tirosMax = 0;
    bool finJuego = false;
    std::int32_t estrellas = 0;
    std::int32_t estrellasOld = 0;
    bool areahoyo = false;
    bool dontShowDialog = false;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void onTriggerEnter(GameObject& other) override;
    void onTriggerExit(GameObject& other) override;

    void juegoFin();
    void darEstrellas();
    Routine Stars();
    void juegoPerdido();

    void RestartClick();
    void HomeClick();
    void NextLevelClick();
    void PausaPulsado();
    void PausaCerrado();
    void PauseGame();

    // The extra-shots offer: the reward and the close of a rewarded video.
    void ExtraLives(PubliController* sender, const IncentivadoEventArgs& args);
    void IncentivadoCanceled(PubliController* sender, const IncentivadoEventArgs& args);

    GlobalGameManager* tracker() const { return globalGameManager.get(); }
    playerController* shooter() const { return playerController_.get(); }
    bool courseLoaded() const { return courseLoaded_; }

    // The scenery resource and its log label for a level.
    static const char* sceneryFor(int level, const char** label = nullptr);

private:
    static void play(const Ref<AudioSource>& source);
    // The first step of every frame: out of shots with the ball at rest.
    void comprobarTiros();
    void showStar(const Ref<ui::Image>& star, int sound, const char* line);

    Ref<GlobalGameManager> globalGameManager;
    Ref<EstrellasNiveles> estrellasNiveles;
    Ref<playerController> playerController_;
    bool passed = false;
    glm::vec3 lastPosition{0.0f};
    bool courseLoaded_ = false;
};

}  // namespace hoyo

#include "scenes/MenuScene.h"

#include "ads/ControladorIncentivado.h"
#include "ads/PubliController.h"
#include "analytics/MyAnalytic.h"
#include "platform/device/AppConfig.h"
#include "game/CargoEstrellasNiveles.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"

namespace hoyo {
namespace {

// Opens the stored level (the first one on a fresh start) once the thresholds are written.
class StartPlay : public Component {
public:
    void start() override {
        Prefs& prefs = world().prefs();
        int level = prefs.getInt("nivel", 0);
        if (level < 1 || level > 60) prefs.setInt("nivel", 1);
        world().scenes().load("Juego");
    }
};

}  // namespace

void buildMenuScene(World& world) {
    // The mediation and the rewarded-video tracker live across scene loads from here on.
    GameObject& mediation = world.createObject("PubliController");
    auto& publi = mediation.addComponent<PubliController>();
    if (const AppConfig* config = world.service<AppConfig>()) publi.aplicarAjustes(*config);
    world.createObject("ControladorIncentivado").addComponent<ControladorIncentivado>();

    GameObject& start = world.createObject("Inicio");
    start.addComponent<CargoEstrellasNiveles>();
    start.addComponent<MyAnalytic>();
    start.addComponent<StartPlay>();
}

}  // namespace hoyo

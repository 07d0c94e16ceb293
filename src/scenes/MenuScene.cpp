#include "scenes/MenuScene.h"

#include "ads/PubliController.h"
#include "ads/networks/InAdmobController.h"
#include "ads/networks/InKestrelAdsController.h"
#include "analytics/InAnaliticaController.h"
#include "analytics/InTrackingAuthorization.h"
#include "analytics/MyAnalytic.h"
#include "game/CargoEstrellasNiveles.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/device/AppConfig.h"
#include "platform/engine/World.h"
#include "scenes/ConsentPopup.h"
#include "scenes/RedNuestra.h"
#include "scenes/RewardedTracker.h"
#include "shell/SonidoFondoSiempre.h"
#include "shell/dialogs/DialogTemplates.h"
#include "shell/initScript.h"

namespace hoyo {
namespace {

// A network controller on an object of its own; the one kept from an earlier visit of
// this scene is reused, so the registry always holds the controllers that live on.
template <class Controller>
GameObject& red(World& world, const char* name) {
    if (Controller* kept = world.findObjectOfType<Controller>()) return kept->gameObject();
    auto& controller = world.createObject(name).addComponent<Controller>();
    if (const AppConfig* config = world.service<AppConfig>()) controller.aplicarAjustes(*config);
    return controller.gameObject();
}

// Later copies stay inert and go with the next scene load; the first one is kept.
void mediacion(World& world, const std::filesystem::path& assetDir) {
    GameObject& mediation = world.createObject("PubliController");
    auto& publi = mediation.addComponent<PubliController>();
    if (const AppConfig* config = world.service<AppConfig>()) publi.aplicarAjustes(*config);
    // The registry's order: set-up, banner hiding, preloads and the consent popup's policy
    // links follow it. The SDK networks come first; the house network, which never hands a
    // request back, last.
    publi.controladoresRedes = {Ref<GameObject>(red<InAdmobController>(world, "RedAdmob")),
                                Ref<GameObject>(red<InKestrelAdsController>(world, "RedKestrel")),
                                Ref<GameObject>(buildRedNuestra(world, assetDir))};
}

// The holder goes first so that a later copy is put away before its music could start.
void musica(World& world) {
    GameObject& holder = world.createObject("SonidoFondoSiempre");
    holder.addComponent<SonidoFondoSiempre>();
    auto& music = holder.addComponent<AudioSource>();
    if (auto* clips = world.service<ClipLibrary>()) music.clip = clips->find("music");
    music.loop = true;
    music.volume = 0.6f;
    music.playOnAwake = true;
}

// The analytics service is brought up once per run, not on every visit of this scene. The
// identity component belongs to the scene instead: each visit's instance reports one more
// app activation, and the first one to start gathers the identity for the whole run.
void analitica(World& world) {
    GameObject& identity = world.createObject("InAnaliticaController");
    auto& controller = identity.addComponent<InAnaliticaController>();
    if (const AppConfig* config = world.service<AppConfig>()) {
        controller.AppID = config->integer("idApp");
        controller.VersionCode = config->string("versionApp");
    }
    identity.addComponent<InTrackingAuthorization>();

    if (world.findObjectOfType<MyAnalytic>()) return;
    GameObject& analytics = world.createObject("Analitica");
    analytics.addComponent<MyAnalytic>();
    world.dontDestroyOnLoad(analytics);
}

}  // namespace

void buildMenuScene(World& world, const std::filesystem::path& assetDir) {
    buildConsentPopup(world);  // registered before the mediation can set up its networks
    mediacion(world, assetDir);
    buildDialogController(world);  // a later copy destroys itself
    buildRewardedTracker(world);
    musica(world);
    analitica(world);

    GameObject& start = world.createObject("Inicio");
    start.addComponent<CargoEstrellasNiveles>();
    start.addComponent<initScript>();
}

}  // namespace hoyo

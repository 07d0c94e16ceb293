/*
 * Follows what happens when a level's shots run out: a check pauses aiming and offers a video for
 * three more shots, and the answer leads to a reward, a renewed pause or the loss panel. start()
 * builds the ad and dialog objects first and the play scene after them, because the level needs
 * the ad controller when it subscribes to its events. useAllShots() sets off the check, and the
 * tests then press a button or call the ad callbacks directly, so no video has to play.
 */
#include "GameFixture.h"
#include "ads/ControladorIncentivado.h"
#include "ads/PubliController.h"
#include "game/CargoEstrellasNiveles.h"
#include "game/EstrellasNiveles.h"
#include "game/GlobalGameManager.h"
#include "game/ballController.h"
#include "game/playerController.h"
#include "platform/device/DeviceBridge.h"
#include "platform/engine/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Canvas2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "shell/dialogs/DialogCommands.h"
#include "shell/dialogs/DialogController.h"
#include "shell/dialogs/DialogTemplates.h"
#include "shell/dialogs/IncenDialog.h"

namespace hoyo::test {
namespace {

// A level whose shots run out, with the mediation, the tracker and the dialogs in place.
class Offer : public GameWorld {
protected:
    void start(const std::string& locale) {
        device = std::make_unique<DeviceBridge>(DeviceBridge::Settings{{}, locale, ""});
        world.setService<DeviceBridge>(device.get());
        world.setService<Canvas2D>(&canvas);
        world.resources().add("Prefabs/Niveles/P1", [](World& w, GameObject& root) { w.createObject("Spawn", &root); });
        world.resources().add("Prefabs/Escenarios/Escenario1", [](World&, GameObject&) {});
        world.scenes().add("Menu", [](World&) {});
        world.createObject("Umbrales").addComponent<CargoEstrellasNiveles>().cargarEstrellas();
        // Class-level state outlives a test's world, so it is cleared before the new controller is
        // made.
        PubliController::resetClassState();
        world.createObject("PubliController").addComponent<PubliController>();
        world.createObject("ControladorIncentivado").addComponent<ControladorIncentivado>();
        buildDialogController(world);
        frames(1);  // the kept objects start, as in the first scene
        prefs.setInt("nivel", 1);
        world.scenes().add("Play", [](World& w) {
            GameObject& b = w.createObject("Ball");
            b.setTag("Player");
            auto& flow = b.addComponent<ballController>();
            auto& tracker = b.addComponent<GlobalGameManager>();
            tracker.pelota = b;
            tracker.rbBola = b.addComponent<Rigidbody>();
            b.addComponent<EstrellasNiveles>();
            b.addComponent<playerController>();
            flow.pelotaDeVerdad = b;
            flow.panelPerder = &w.createObject("PanelPerder");
            flow.panelPerder->setActive(false);
        });
        world.loadSceneNow("Play");
        flow = world.find("Ball")->getComponent<ballController>();
        frames(2);
    }
    void useAllShots() {
        // Puts the count exactly on the limit; the frame lets the per-frame check notice it.
        flow->tracker()->tirosHechos = flow->tirosMax;
        frames(1);
    }
    std::string dialog() { return describeCurrentDialog(DialogController::instance.get()); }
    IncenDialog* offer() {
        // The result is null without a controller, and also when the current dialog is absent or
        // of another type.
        return DialogController::instance ? dynamic_cast<IncenDialog*>(DialogController::instance->current.get())
                                          : nullptr;
    }

    Canvas2D canvas;
    std::unique_ptr<DeviceBridge> device;
    ballController* flow = nullptr;
};

TEST_F(Offer, ShownOnceWhenTheShotsRunOutAndNoShowsTheLossPanel) {
    start("es_ES");
    EXPECT_EQ(dialog(), "none");
    useAllShots();
    ASSERT_NE(offer(), nullptr) << dialog();
    EXPECT_NE(dialog().find("MIRA UN VIDEO"), std::string::npos) << dialog();
    EXPECT_NE(dialog().find("Mira un video para conseguir 3 tiros más."), std::string::npos);
    EXPECT_TRUE(flow->shooter()->pauseGame);
    // The shots stay used up during these frames, so the check has 30 chances to add a second
    // dialog.
    frames(30);
    EXPECT_EQ(DialogController::instance->dialogs.size(), 1u) << "shown once";
    EXPECT_FALSE(offer()->buttonYes->interactable) << "no ready video: yes is disabled";
    offer()->buttonNo->click();
    // 60 frames are one second, time for the answer to take effect and the panel to open.
    frames(60);
    EXPECT_TRUE(flow->panelPerder->activeSelf());
    EXPECT_TRUE(flow->shooter()->pauseGame) << "the check pauses aiming again";
}

TEST_F(Offer, ARewardAddsThreeShotsAndFreesAiming) {
    start("fr_FR");
    useAllShots();
    EXPECT_NE(dialog().find("WATCH A VIDEO"), std::string::npos) << "a French device gets English";
    EXPECT_NE(dialog().find("Watch a video to get 3 more shoots."), std::string::npos);
    // The shots made equal this old limit. The reward raises the limit by 3, so three shots are
    // left and the next frame's check finds nothing to pause for.
    int before = flow->tirosMax;
    PubliController::publiController->RecompensaIncentivado("Nuestra");
    EXPECT_EQ(flow->tirosMax, before + 3);
    EXPECT_FALSE(flow->dontShowDialog);
    EXPECT_FALSE(flow->shooter()->pauseGame);
    frames(1);
    EXPECT_FALSE(flow->shooter()->pauseGame) << "shots are left again";
}

TEST_F(Offer, AVideoClosedWithoutRewardFreesAimingForOneFrameOnly) {
    start("en_US");
    useAllShots();
    // The callback frees aiming, but the count still equals the limit, so the next check pauses it
    // again. dontShowDialog stays set and holds back a second offer.
    PubliController::publiController->IncentivadoCerrado("Nuestra");
    EXPECT_FALSE(flow->shooter()->pauseGame);
    frames(1);
    EXPECT_TRUE(flow->shooter()->pauseGame);
    EXPECT_TRUE(flow->dontShowDialog) << "no second offer without a reward";
}

TEST_F(Offer, NoOfferWhileTheBallRestsInTheHoleArea) {
    start("en_US");
    // Set by hand in place of a trigger contact. It holds back only the offer: the check still
    // pauses aiming.
    flow->areahoyo = true;
    useAllShots();
    EXPECT_EQ(dialog(), "none");
    EXPECT_TRUE(flow->shooter()->pauseGame);
}

TEST_F(GameWorld, WithoutAMediationTheSubscriptionFailureIsLogged) {
    PubliController::resetClassState();
    LogCapture log;
    world.resources().add("Prefabs/Niveles/P1", [](World& w, GameObject& root) { w.createObject("Spawn", &root); });
    world.resources().add("Prefabs/Escenarios/Escenario1", [](World&, GameObject&) {});
    prefs.setInt("nivel", 1);
    GameObject& b = world.createObject("Ball");
    // This ball is built without a PubliController, so its subscription has nothing to attach to;
    // the error must end up in the log and not escape from frames().
    b.addComponent<ballController>();
    frames(2);
    EXPECT_TRUE(log.contains(DestroyedObjectError().what())) << "the subscription's failure, as it was raised";
}

}  // namespace
}  // namespace hoyo::test

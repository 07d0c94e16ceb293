#include "ShellFixture.h"
#include "analytics/MyAnalytic.h"
#include "platform/audio/AudioSource.h"

namespace hoyo::test {
namespace {

using StartUpTest = ShellTest;

int playingMusic(World& world) {
    int n = 0;
    for (AudioSource* s : world.findObjectsOfType<AudioSource>())
        if (s->clip && s->clip->name() == "music" && s->isPlaying()) ++n;
    return n;
}

TEST_F(StartUpTest, FirstSceneMarksTheStartOnDiskAndHandsOverToTheMainMenu) {
    open("Menu");
    frames();
    EXPECT_EQ(world->scenes().activeScene(), "Splash");

    Prefs onDisk(prefsFile());
    EXPECT_TRUE(onDisk.hasKey("FirstTime"));
    EXPECT_EQ(onDisk.getInt("FirstTime", -1), 0);
    // The star thresholds are there before any level can be played.
    EXPECT_EQ(prefs->getInt("tiros1estrellas31"), 9);
}

TEST_F(StartUpTest, ReloadingMenuKeepsOneOfEachLongLivedObject) {
    open("Menu");
    frames();
    Ref<PubliController> mediation = PubliController::publiController;
    Ref<ControladorIncentivado> tracker = ControladorIncentivado::_Instance;
    Ref<SonidoFondoSiempre> music = SonidoFondoSiempre::instance;
    ASSERT_TRUE(mediation && tracker && music);

    for (const char* scene : {"Levels", "Menu", "Splash", "Menu"}) {
        world->loadSceneNow(scene);
        frames(2);
    }
    ASSERT_EQ(world->scenes().activeScene(), "Splash");

    EXPECT_EQ(PubliController::publiController, mediation);
    EXPECT_EQ(ControladorIncentivado::_Instance, tracker);
    EXPECT_EQ(SonidoFondoSiempre::instance, music);
    EXPECT_EQ(world->findObjectsOfType<PubliController>().size(), 1u);
    EXPECT_EQ(world->findObjectsOfType<ControladorIncentivado>().size(), 1u);
    EXPECT_EQ(world->findObjectsOfType<SonidoFondoSiempre>().size(), 1u);
    EXPECT_EQ(world->findObjectsOfType<MyAnalytic>().size(), 1u);
    EXPECT_EQ(audio->starts["music"], 1);
    EXPECT_EQ(playingMusic(*world), 1);
}

// The rewarded-video tracker keeps itself across loads and stays subscribed: the debug
// scene must reuse the one the start-up made, however often it is visited.
TEST_F(StartUpTest, VisitingDebugAgainKeepsOneRewardedTrackerAndOneSubscription) {
    open("Menu");
    frames();
    Ref<ControladorIncentivado> tracker = ControladorIncentivado::_Instance;
    ASSERT_TRUE(tracker && PubliController::publiController);

    for (const char* scene : {"Debug", "Splash", "Debug", "Debug"}) {
        world->loadSceneNow(scene);
        frames(2);
    }
    ASSERT_EQ(world->scenes().activeScene(), "Debug");
    EXPECT_EQ(ControladorIncentivado::_Instance, tracker);
    ASSERT_EQ(world->findObjectsOfType<ControladorIncentivado>().size(), 1u);

    // One ready report is counted once: a second subscription would count it again.
    ControladorIncentivado::recargarIncentivados();
    int before = tracker->incentivados_cargados;
    LogCapture log;
    PubliController::publiController->IncentivadoCargado("Admob");
    EXPECT_EQ(tracker->incentivados_cargados, before + 1);
    EXPECT_EQ(log.count("Incentivado Cargado: Admob"), 1);
}

TEST_F(StartUpTest, ALaterMusicHolderNeverStartsItsMusic) {
    open("Menu");
    world->loadSceneNow("Menu");
    // The copy's source is put away within the load, before any frame could play it.
    EXPECT_EQ(audio->starts["music"], 1);
    frames();
    EXPECT_EQ(world->findObjectsOfType<SonidoFondoSiempre>().size(), 1u);
}

}  // namespace
}  // namespace hoyo::test

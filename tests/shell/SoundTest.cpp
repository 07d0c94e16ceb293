/*
 * Checks that three views of the mute setting agree: the stored MUTED value, the audio service's
 * paused state, and which of SonidoON and SonidoOFF is active. The tests enter through
 * openSettings, which loads the Splash scene, so a value meant to be found at start must be stored
 * before that call.
 */
#include "ShellFixture.h"
#include "platform/audio/Audio.h"
#include "shell/SonidoManager.h"

namespace hoyo::test {
namespace {

class SoundTest : public ShellTest {
protected:
    bool paused() const { return world->service<Audio>()->paused(); }
    void openSettings() {
        open("Splash");
        ASSERT_TRUE(click("Ajustes"));
    }
};

TEST_F(SoundTest, AFirstLaunchStartsUnmuted) {
    openSettings();
    // Opening the settings must not write the default back: the key stays absent until the player
    // chooses.
    EXPECT_FALSE(prefs->hasKey("MUTED"));
    EXPECT_FALSE(paused());
    EXPECT_TRUE(active("SonidoON"));
    EXPECT_FALSE(active("SonidoOFF"));
}

TEST_F(SoundTest, MutingIsStoredAndSurvivesLeavingTheMenu) {
    openSettings();
    ASSERT_TRUE(click("SonidoON"));
    EXPECT_EQ(prefs->getInt("MUTED", -1), 1);
    EXPECT_TRUE(paused());
    EXPECT_TRUE(active("SonidoOFF"));
    EXPECT_FALSE(active("SonidoON"));

    ASSERT_TRUE(click("CerrarAjustes"));
    ASSERT_TRUE(click("Jugar"));
    ASSERT_EQ(world->scenes().activeScene(), "Levels");
    ASSERT_TRUE(click("Volver"));
    ASSERT_EQ(world->scenes().activeScene(), "Splash");
    frames();  // the new menu's start

    EXPECT_TRUE(paused());
    EXPECT_TRUE(world->findObjectOfType<SonidoManager>()->isMuted);
    ASSERT_TRUE(click("Ajustes"));
    EXPECT_TRUE(active("SonidoOFF"));
    EXPECT_FALSE(active("SonidoON"));
}

TEST_F(SoundTest, AStoredMuteIsAppliedAtStartAndUnmutingLiftsIt) {
    prefs->setInt("MUTED", 1);
    openSettings();
    EXPECT_TRUE(paused());
    ASSERT_TRUE(click("SonidoOFF"));
    // With -1 as the fallback, 0 proves the key was written and is not merely missing.
    EXPECT_EQ(prefs->getInt("MUTED", -1), 0);
    EXPECT_FALSE(paused());
    EXPECT_TRUE(active("SonidoON"));
}

TEST_F(SoundTest, OnlyTheValueOneMeansMuted) {
    prefs->setInt("MUTED", 2);
    openSettings();
    EXPECT_FALSE(paused());
    EXPECT_TRUE(active("SonidoON"));
}

}  // namespace
}  // namespace hoyo::test

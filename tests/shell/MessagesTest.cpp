/*
 * Unlocks chosen marker levels, opens the level grid and checks which encouragement appears under
 * the message panel, in English and in Spanish, and how long it stays. Reaching the last marker
 * also opens the popup with the other apps, whose buttons are tested at the end. Tables that
 * reopen the scene clear the preferences before each case, since unlocked levels would otherwise
 * carry over.
 */
#include <vector>

#include "ShellFixture.h"
#include "shell/MensajesController.h"

namespace hoyo::test {
namespace {

// Test cases name markers by their index here: 0 is level 7 and 3 is level 30.
constexpr int kMarkerLevels[8] = {7, 15, 22, 30, 37, 45, 52, 60};
// The message template's own Spanish text, which the first marker leaves unchanged.
constexpr const char* kTemplateText = "¡Lo estás haciendo bien!";

class MessagesTest : public ShellTest {
protected:
    // The language goes to the fixture's constructor, so a subclass must choose it there.
    explicit MessagesTest(std::string language = "English") : ShellTest(std::move(language)) {}

    void reachMarkers(const std::vector<int>& markers) {
        // Only the lock key is written: a marker counts once its level is open, whatever its
        // stars.
        for (int k : markers) prefs->setInt("LP_level-" + std::to_string(kMarkerLevels[k]), 1);
    }
    GameObject* panel() const { return world->findWithTag("panelMensajes"); }
    // The text of the one message under the panel, or "" when there is none.
    std::string message() const {
        GameObject* p = panel();
        if (!p || p->childCount() == 0) return "";
        // Two messages at once fail the test, but the first is still read because ASSERT cannot be
        // used in a function that returns a value.
        EXPECT_EQ(p->childCount(), 1);
        return ShellLookup::firstText(*p->child(0))->text;
    }
};

TEST_F(MessagesTest, TheFurthestActiveMarkerPicksTheMessage) {
    struct Case {
        std::vector<int> markers;
        const char* text;
        bool popup;
    };
    const Case cases[] = {
        {{}, "", false},
        {{0}, "You're doing well!", false},
        {{0, 1, 3}, "You're halfway there!", false},
        {{2}, "WOW! Are you professional?", false},
        {{5}, "You have done great!", false},
        {{0, 6}, "You are almost done!", false},
        {{7}, "CONGRATULATIONS!!!", true},
    };
    for (const Case& c : cases) {
        prefs->deleteAll();
        reachMarkers(c.markers);
        open("Levels");
        EXPECT_EQ(message(), c.text) << c.text;
        EXPECT_EQ(active("PopUpApps"), c.popup) << c.text;
    }
}

TEST_F(MessagesTest, TheMessageGoesAfterSevenSeconds) {
    reachMarkers({1});
    open("Levels");
    ASSERT_EQ(message(), "Keep it up!");
    // The checks at 6.8 and 7.2 seconds bracket the seven-second life with a little room for frame
    // steps.
    seconds(6.8);
    EXPECT_EQ(message(), "Keep it up!");
    seconds(0.4);
    EXPECT_EQ(message(), "");
}

class SpanishMessagesTest : public MessagesTest {
protected:
    SpanishMessagesTest() : MessagesTest("Spanish") {}
};

TEST_F(SpanishMessagesTest, SpanishMessagesAndTheTemplatesOwnTextForTheFirstMarker) {
    // Markers 5 and 6 share one text in Spanish, though English has a different one for each.
    const std::pair<std::vector<int>, const char*> cases[] = {
        {{0}, kTemplateText},
        {{1}, "¡Sigue así!"},
        {{4}, "¡Eso ha sido increible!"},
        {{5}, "¡Casi has terminado!"},
        {{6}, "¡Casi has terminado!"},
        {{7}, "¡¡¡ENHORABUENA!!!"},
    };
    for (const auto& [markers, text] : cases) {
        prefs->deleteAll();
        reachMarkers(markers);
        open("Levels");
        EXPECT_EQ(message(), text);
    }
}

using AppsPopupTest = MessagesTest;

TEST_F(AppsPopupTest, StoreButtonsWaitTwoSecondsThenOpenTheOtherApps) {
    reachMarkers({7});
    open("Levels");
    ASSERT_TRUE(active("PopUpApps"));
    EXPECT_EQ(MoreAppsIOSController::listaBotonesMoreapps.size(), 3u);

    // The buttons ignore presses for the first two seconds, so a tap meant for the grid opens no
    // store page.
    EXPECT_FALSE(click("App1"));
    EXPECT_TRUE(openedUrls().empty());
    seconds(2.0);
    EXPECT_TRUE(click("App1"));
    EXPECT_TRUE(click("App3"));
    EXPECT_EQ(openedUrls(), (std::vector<std::string>{"market://details?id=com.hoyogames.example.uno",
                                                      "market://details?id=com.hoyogames.example.tres"}));
    ASSERT_TRUE(click("CerrarApps"));
    EXPECT_FALSE(active("PopUpApps"));

    MoreAppsIOSController::activarBotones();
    // findAny and activeSelf are needed because the popup around the button is now closed.
    EXPECT_TRUE(findAny("App2")->activeSelf());
    world->loadSceneNow("Splash");
    // The list is static and outlives the scene, so leaving has to empty it or it would keep
    // entries for buttons that are gone.
    EXPECT_TRUE(MoreAppsIOSController::listaBotonesMoreapps.empty());
}

}  // namespace
}  // namespace hoyo::test

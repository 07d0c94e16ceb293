/*
 * Starts the app as a player would, presses the main menu's buttons by name and checks what each
 * leaves behind: the active scene or panel, the clipboard, the opened addresses, the current
 * dialog or a log line. The fixture brings every menu test to the "Splash" scene first. The
 * StoreLinks tests at the end need no world and check the link building on its own with tables of
 * hosts and package ids.
 */
#include "ShellFixture.h"
#include "ads/networks/InNuestraController.h"
#include "shell/StoreLinks.h"
#include "shell/dialogs/OkDialog.h"
#include "shell/splashController.h"

namespace hoyo::test {
namespace {

// Shared by the clipboard test and the host table below, so both expect the same link.
constexpr const char* kShareLink = "https://play.google.com/store/apps/details?id=com.hoyogames.hoyo";

class MainMenuTest : public ShellTest {
protected:
    void SetUp() override {
        startApp();
        // A fatal failure in SetUp keeps the test body from running, so no test presses buttons in
        // the wrong scene.
        ASSERT_EQ(world->scenes().activeScene(), "Splash");
    }
    // Dereferences without a check, so it may be called only while the menu scene is loaded.
    splashController& menu() { return *world->findObjectOfType<splashController>(); }
};

TEST_F(MainMenuTest, PlayOpensTheLevelGrid) {
    ASSERT_TRUE(click("Jugar"));
    EXPECT_EQ(world->scenes().activeScene(), "Levels");
    EXPECT_EQ(audio->starts["click"], 1);
}

TEST_F(MainMenuTest, SettingsPanelAndMainPanelAreNeverShownTogether) {
    EXPECT_TRUE(active("PanelSplash"));
    EXPECT_FALSE(active("PanelSettings"));
    // Open, close and open again: the third press shows that closing leaves the panel able to
    // reopen. Each step must flip the settings panel and leave exactly one of the two panels
    // active.
    for (const char* button : {"Ajustes", "CerrarAjustes", "Ajustes"}) {
        bool settingsBefore = active("PanelSettings");
        ASSERT_TRUE(click(button));
        EXPECT_NE(active("PanelSettings"), settingsBefore) << button;
        EXPECT_NE(active("PanelSettings"), active("PanelSplash")) << button;
    }
}

TEST_F(MainMenuTest, ShareCopiesTheStoreLinkAndTellsTheUser) {
    ASSERT_TRUE(click("Compartir"));
    EXPECT_EQ(clipboardText(), kShareLink);
    EXPECT_EQ(currentDialog(), std::make_pair(std::string("Link Copied"), std::string("Link copied to clipboard.")));
}

TEST_F(MainMenuTest, SharingAgainReplacesTheOpenNotice) {
    ASSERT_TRUE(click("Compartir"));
    Ref<Dialog> first = DialogController::instance->current;
    ASSERT_TRUE(click("Compartir"));
    // The new notice becomes current at once, while the old one still exists and plays its hiding
    // animation.
    EXPECT_NE(DialogController::instance->current, first);
    seconds(1.0);  // the first one's hiding animation
    // The reference turns false once its dialog is destroyed, so this shows that the old notice is
    // gone and not merely hidden.
    EXPECT_FALSE(first);
    EXPECT_EQ(world->findObjectsOfType<OkDialog>().size(), 1u);
    EXPECT_EQ(currentDialog().first, "Link Copied");
}

TEST_F(MainMenuTest, AnUnusablePackageIdCopiesNothing) {
    // Pasted into a link, the ampersand would begin a second id parameter, so the whole id has to
    // be refused.
    menu().idPaquete = "com.hoyo&id=evil";
    LogCapture log;
    ASSERT_TRUE(click("Compartir"));
    EXPECT_EQ(clipboardText(), "");
    // The log names the setting to correct, and no notice may claim that a link was copied.
    EXPECT_TRUE(log.contains("store.androidPackage"));
    EXPECT_FALSE(DialogController::instance->current);
}

TEST_F(MainMenuTest, RateOpensThisAppsStorePage) {
    ASSERT_TRUE(click("Valorar"));
    EXPECT_EQ(openedUrls(), std::vector<std::string>{"market://details?id=com.hoyogames.hoyo"});
}

TEST_F(MainMenuTest, MoreGamesAsksForTheSecondInterstitialPlacement) {
    LogCapture log;
    ASSERT_TRUE(click("MasJuegos"));
    // Placements are numbered from 0, so 1 is the second.
    EXPECT_TRUE(log.contains("aaa11: Cargando Inter 1"));
}

// The privacy page opens full screen in the house-ads page viewer, with its close button;
// ad settings open the consent popup over the menu.
TEST_F(MainMenuTest, PolicyOpensThePrivacyPageInThePageViewer) {
    ASSERT_TRUE(click("Ajustes"));
    LogCapture log;
    ASSERT_TRUE(click("Politicas"));
    InNuestraController* red = InNuestraController::esta.get();
    ASSERT_TRUE(red);
    // The page view exists only while the page is open; the close button below has to clear it as
    // well as hide the panel.
    ASSERT_TRUE(red->webViewInter);
    EXPECT_TRUE(log.contains("load https://www.hoyo-games.example/politicas/privacidad.html"));
    EXPECT_TRUE(active("PanelInterstitial"));
    EXPECT_TRUE(openedUrls().empty()) << "inside the app, not in a browser";

    ASSERT_TRUE(click("BotonCerrarInterstitial"));
    EXPECT_FALSE(red->webViewInter);
    EXPECT_FALSE(active("PanelInterstitial"));

    // Checked before the press, so the popup seen afterwards can only come from this button.
    EXPECT_FALSE(active("PanelGDPR"));
    ASSERT_TRUE(click("AjustesAnuncios"));
    EXPECT_FALSE(log.contains("the consent popup is not registered"));
    EXPECT_TRUE(active("PanelGDPR"));
    EXPECT_TRUE(find("BotonAceptarGDPR") && find("BotonRechazarGDPR"));
    EXPECT_EQ(world->scenes().activeScene(), "Splash");
    // The popup lies over the settings panel and does not replace it, so closing it returns the
    // player there.
    EXPECT_TRUE(active("PanelSettings"));
}

TEST(StoreLinksTest, ShareLinkIsAlwaysHttpsOnTheStoreHost) {
    // A missing scheme, plain http and an extra path all give the same link. An empty host, or one
    // with a query, gives an empty string, which callers must treat as no link.
    const std::pair<const char*, const char*> cases[] = {
        {"https://play.google.com/", kShareLink},
        {"https://play.google.com", kShareLink},
        {"play.google.com", kShareLink},
        {"http://play.google.com/", kShareLink},
        {"https://play.google.com/some/path", kShareLink},
        {"", ""},
        {"https://play.google.com?x=", ""},
    };
    for (auto [host, link] : cases) EXPECT_EQ(StoreLinks::shareLink(host, "com.hoyogames.hoyo"), link) << host;
}

TEST(StoreLinksTest, OnlyPlainPackageIdsMakeLinks) {
    // Letters, digits and underscores are accepted in parts separated by single dots. An empty
    // part, as in "com..x", ".com.x" or "com.x.", makes the id invalid, and so does a space, slash
    // or ampersand.
    const std::pair<const char*, bool> cases[] = {
        {"com.hoyogames.hoyo", true}, {"com.hoyo_games.app2", true}, {"", false},         {".com.x", false},
        {"com..x", false},            {"com.x.", false},             {"com.x&y=1", false}, {"com x", false},
        {"com/x", false},
    };
    for (auto [package, valid] : cases) {
        EXPECT_EQ(StoreLinks::validPackage(package), valid) << package;
        // The market link is empty exactly when the id is invalid.
        EXPECT_EQ(StoreLinks::marketLink(package).empty(), !valid) << package;
    }
}

}  // namespace
}  // namespace hoyo::test

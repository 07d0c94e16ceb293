/*
 * Runs the whole app in a window against a local ad server and follows one banner page from
 * creation to removal. A picture of the scene alone is taken first; then a WebViewObject loads the
 * page, and frames run until messages prove that page and game can talk both ways. A second
 * picture is compared with the first, band by band, and at the end the object is destroyed to see
 * its view leave the driver. The order matters, because the first picture must not contain the
 * page and the second must show it painted.
 */
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/render/ImageFile.h"
#include "platform/webview/WebViewDriver.h"
#include "platform/webview/WebViewObject.h"
#include "support/Process.h"
#include "webview/WebKitDisplay.h"

namespace hoyo::test {
namespace {

// The game in a real window with a real banner page over it, as the house-ads controller
// makes one: the default banner page of hoyo-adserver's pages, the bottom 7% of the screen.
// The pictures stay in build/screenshots/PageOverGame/ for a person to look at.
TEST(PageOverGame, TheBannerPageTalksToTheGameAndIsInItsScreenshot) {
    if (!XvfbServer::available()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    // Starts the shared display if no earlier test has, which must be done before openPlatform()
    // makes the window.
    ASSERT_TRUE(webkitDisplay().running()) << webkitDisplay().error();
    LocalAdServer server("normal.json");
    const std::string& base = server.base();
    ASSERT_FALSE(base.empty()) << server.listening();

    TempDir tmp("webview-game");
    std::filesystem::path shots = std::filesystem::path(HOYO_BINARY_DIR) / "screenshots" / "PageOverGame";
    std::filesystem::create_directories(shots);
    Options options;
    options.dataDir = tmp.path() + "/data";
    options.scene = "Levels";
    options.adServer = base;
    options.webHost = base;
    App app(options);
    // These steps return something that reads as true when they fail, so false means the app can
    // go on.
    ASSERT_FALSE(app.openDataDir());
    ASSERT_FALSE(app.openSettings());
    ASSERT_FALSE(app.openPlatform());
    ASSERT_TRUE(app.platform()->window()) << "a window run";
    app.startScene();
    // The scene gets these frames before the first picture, since whatever still changes
    // afterwards counts as a difference in the upper band.
    app.runFrames(30);

    // Runs automation text as a script of the app would. The lambda returns nothing, which
    // ASSERT_TRUE needs in order to compile here.
    auto script = [&](const std::string& text) {
        std::string error;
        auto lines = app.automation().parse(text, error);
        ASSERT_TRUE(lines) << error;
        bool stop = false;
        app.automation().run(*lines, app, stop);
    };
    script("screenshot " + (shots / "before.png").string() + "\n");

    LogCapture log;
    std::vector<std::string> messages, loads, errors;
    GameObject& object = app.world().createObject("webViewBanner");
    auto& web = object.addComponent<WebViewObject>();
    web.Init({[&](const std::string& t) { messages.push_back(t); }, [&](const std::string& t) { errors.push_back(t); },
              [&](const std::string& t) {
                  loads.push_back(t);
                  // The answer comes back through the message callback as "ua=" and the agent, so
                  // hearing it proves the way into the page as well as the way out.
                  web.EvaluateJS("Kestrel.call('ua=' + navigator.userAgent)");
              }});
    const int height = app.world().service<Screen>()->height;
    // With 720 rows this is 669 (669.6 cut by the cast), which leaves 51 rows for the page.
    const int top = static_cast<int>(static_cast<float>(height) * 0.93f);
    web.SetMargins(0, top, 0, 0);
    web.LoadURL(base + "publi/htmls/defaultBannerAndroid.html?idioma=es");
    web.SetVisibility(true);

    // rfind() from position 0 can match only at the start, so this tests for a prefix.
    auto heard = [&](const std::string& prefix) {
        for (const auto& text : messages)
            if (text.rfind(prefix, 0) == 0) return true;
        return false;
    };
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Both messages are needed: "loaded " comes from the page itself and "ua=" answers the script.
    // Running out of time only ends the loop; the assertion after it then reports what did arrive.
    while (!(heard("ua=") && heard("loaded ")) && std::chrono::steady_clock::now() < giveUp) {
        app.runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(heard("ua=") && heard("loaded ")) << "messages " << messages.size() << ", loads " << loads.size()
                                                  << (errors.empty() ? "" : ", error " + errors[0]);
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_TRUE(errors.empty());
    app.runFrames(10);  // lets the page paint

    const std::filesystem::path afterFile = shots / "after.png";
    script("screenshot " + afterFile.string() + "\n");
    EXPECT_TRUE(log.contains("Renderer: screenshot saved to " + afterFile.string() + " (1 web page(s) drawn over the game)"));
    std::string error;
    auto before = ImageFile::load(shots / "before.png", error);
    auto after = ImageFile::load(afterFile, error);
    ASSERT_TRUE(before && after) << error;
    ASSERT_EQ(before->width, after->width);
    ASSERT_EQ(before->height, after->height);
    // Share of the pixels of a band of rows that changed between the two pictures.
    auto changed = [&](int fromRow, int toRow) {
        long differ = 0, all = 0;
        for (int y = fromRow; y < toRow; ++y)
            for (int x = 0; x < after->width; ++x, ++all) {
                // Rows follow one another with four bytes to a pixel: in a picture 1280 wide, x =
                // 5 and y = 2 start at (2 * 1280 + 5) * 4 = 10260.
                std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(after->width) +
                                 static_cast<std::size_t>(x)) * 4;
                // Sums the differences of the first three channels and ignores the fourth. A
                // change of 10 in each gives 30 and does not count; 31 does.
                int d = 0;
                for (int c = 0; c < 3; ++c) d += std::abs(int(before->pixels[i + c]) - int(after->pixels[i + c]));
                differ += d > 30;
            }
        return static_cast<double>(differ) / static_cast<double>(all);
    };
    // Rows next to the margin are left out so that the edge sways neither share: with top at 669
    // the bands are rows 671 to 719 and 0 to 666.
    EXPECT_GT(changed(top + 2, after->height), 0.5) << "the banner covers the bottom strip";
    EXPECT_LT(changed(0, top - 2), 0.02) << "the game above it is left as it was";

    auto* driver = app.world().service<WebViewDriver>();
    ASSERT_NE(driver, nullptr);
    ASSERT_EQ(driver->openViews().size(), 1u);
    app.world().destroy(object);
    // The view goes with its object during a frame, not inside destroy(), so frames must run
    // before the driver is asked again.
    app.runFrames(2);
    EXPECT_TRUE(driver->openViews().empty());
}

}  // namespace
}  // namespace hoyo::test

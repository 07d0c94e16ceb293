/*
 * Runs the web view script commands against a fixture that joins a manually clocked world, a
 * recording web view host and a fake script host, then checks what they print, log and deliver. A
 * test opens views through the fixture, hands a script to host.run, and compares host.printed,
 * host.exitCode, host.framesRun or the callback lines gathered in `heard`. Two kinds of failure
 * are told apart: a malformed line makes run return false with a message in host.error, while a
 * command that fails as it runs leaves run true and shows up as exit code 1 and a log message.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/FakeHost.h"
#include "platform/engine/Log.h"
#include "platform/webview/RecordingWebViewHost.h"
#include "platform/webview/WebViewCommands.h"

namespace hoyo::test {
namespace {

class WebViewCommandsTest : public testing::Test {
protected:
    WebViewCommandsTest() {
        world.setService<Input>(&input);
        world.setService<WebViewHost>(&views);
        // The one recording object is set under both service types, so whichever of the two a
        // command looks up, it reaches the views that open() creates.
        world.setService<WebViewDriver>(&views);
        addEngineCommands(automation);
        WebViewCommands::add(automation);
    }
    // A view whose callbacks write "NAME message TEXT" and so on into `heard`.
    std::unique_ptr<WebView> open(const std::string& name) {
        auto note = [this, name](const char* what) {
            // The callbacks fire after open() has returned, so name and what are captured by
            // value; a reference to either would dangle.
            return [this, name, what](const std::string& t) { heard.push_back(name + " " + what + " " + t); };
        };
        return views.create(name, {note("message"), note("error"), note("loaded")}, false, "");
    }

    // Members are built in the order they are declared, so input and world must stay above host,
    // which takes both in its initializer.
    Input input;
    World world{WallClock::Mode::Manual};
    RecordingWebViewHost views;
    Automation automation;
    FakeHost host{world, input};
    std::vector<std::string> heard;
};

TEST_F(WebViewCommandsTest, ListsEveryOpenViewOnItsOwnLine) {
    ASSERT_TRUE(host.run(automation, "webview\n"));
    EXPECT_EQ(host.printed, std::vector<std::string>{"no open web views"});
    auto banner = open("webViewBanner");
    banner->setMargins(0, 669, 0, 0);
    banner->loadURL("http://127.0.0.1:9/publi/htmls/defaultBannerAndroid.html?a=1");
    banner->setVisibility(true);
    // This view gets margins but no address and is never shown, which pins down how the listing
    // writes both: an empty address and "hidden".
    auto inter = open("webViewInter");
    inter->setMargins(0, 45, 0, 0);
    // Drops the "no open web views" line, so that the comparison below covers the second listing
    // alone.
    host.printed.clear();
    ASSERT_TRUE(host.run(automation, "webview\n"));
    EXPECT_EQ(host.printed, (std::vector<std::string>{
                                "webViewBanner address=http://127.0.0.1:9/publi/htmls/defaultBannerAndroid.html?a=1 "
                                "margins=0,669,0,0 visible",
                                "webViewInter address= margins=0,45,0,0 hidden",
                            }));
}

TEST_F(WebViewCommandsTest, PlayThePagesSideOnTheNewestOrANamedView) {
    auto banner = open("webViewBanner");
    banner->loadURL("http://a/banner.html");
    auto inter = open("webViewInter");
    inter->loadURL("http://a/inter.html");
    // The first two commands name no view and so act on webViewInter, the one opened last. The
    // three spaces inside the text arrive as one, and view=NAME picks the view without becoming
    // part of the text.
    ASSERT_TRUE(host.run(automation,
                         "webview-finish\n"
                         "webview-post cargado   interstitial\n"
                         "webview-finish view=webViewBanner\n"
                         "webview-post view=webViewBanner click 21\n"
                         "webview-fail view=webViewBanner net error 7\n"))
        << host.error;
    EXPECT_EQ(host.exitCode, 0);
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "webViewInter loaded http://a/inter.html",
                         "webViewInter message cargado interstitial",
                         "webViewBanner loaded http://a/banner.html",
                         "webViewBanner message click 21",
                         "webViewBanner error net error 7",
                     }));
}

// Recorded pages load only when a script says so: there is nothing to wait for.
TEST_F(WebViewCommandsTest, WaitingForPagesRunsOneFrameHeadless) {
    auto inter = open("webViewInter");
    inter->loadURL("http://a/inter.html");
    ASSERT_TRUE(host.run(automation, "webview-wait\n"));
    EXPECT_EQ(host.framesRun, 1);
    EXPECT_EQ(host.exitCode, 0);
    // Waiting delivers no "loaded" callback by itself; in the test above it takes webview-finish
    // to do that.
    EXPECT_TRUE(heard.empty());
}

TEST_F(WebViewCommandsTest, ACommandWithNoViewToActOnStopsTheScript) {
    LogCapture log;
    auto banner = open("webViewBanner");
    // The line is well formed, so run accepts the script, and the missing name is noticed only
    // when the command acts. Were the script to carry on, "frames 5" would raise framesRun above
    // 0.
    ASSERT_TRUE(host.run(automation, "webview-post view=webViewInter hola\nframes 5\n"));
    EXPECT_EQ(host.exitCode, 1);
    EXPECT_EQ(host.framesRun, 0) << "the script stops at the failing line";
    EXPECT_TRUE(log.contains("webview-post: there is no open web view named \"webViewInter\""));
    EXPECT_TRUE(heard.empty());
}

TEST_F(WebViewCommandsTest, ARunWithoutWebViewsSaysSo) {
    LogCapture log;
    // This world has no services set, while automation still holds the commands added by the
    // fixture: the command is known but finds no views to work on.
    World bare(WallClock::Mode::Manual);
    FakeHost bareHost(bare, input);
    ASSERT_TRUE(bareHost.run(automation, "webview\n"));
    EXPECT_EQ(bareHost.exitCode, 1);
    EXPECT_TRUE(log.contains("webview: this run has no web views"));
}

TEST_F(WebViewCommandsTest, MalformedLinesAreRefusedBeforeAnythingRuns) {
    struct Case {
        std::string line, error;
    };
    for (const Case& c : std::vector<Case>{
             {"webview now", "line 1: webview expects 0 argument(s), got 1 (usage: webview)"},
             {"webview-post", "line 1: webview-post needs a text (usage: webview-post [view=NAME] TEXT)"},
             {"webview-post view=webViewInter", "line 1: webview-post needs a text (usage: webview-post [view=NAME] TEXT)"},
             {"webview-post view= hola", "line 1: webview-post needs a name after view= (usage: webview-post [view=NAME] TEXT)"},
             {"webview-fail", "line 1: webview-fail needs a text (usage: webview-fail [view=NAME] TEXT)"},
             {"webview-finish soon", "line 1: webview-finish takes no text, only view=NAME (usage: webview-finish [view=NAME])"},
         }) {
        EXPECT_FALSE(host.run(automation, c.line + "\n")) << c.line;
        EXPECT_EQ(host.error, c.error) << c.line;
    }
}

}  // namespace
}  // namespace hoyo::test

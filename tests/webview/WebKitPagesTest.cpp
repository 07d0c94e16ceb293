/*
 * Tests that WebKitPages leaves its module alone until the first view is created, and what follows
 * from that. With no view, the driver calls just answer that there is nothing to act on. When the
 * module cannot be loaded, create() still gives views, but they are only recorded and the test
 * plays the page's part. With the real module, a page runs its own script, and pump() must be
 * called repeatedly for its messages, loads and log lines to arrive.
 */
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/render/XvfbServer.h"
#include "platform/webview/WebKitPages.h"
#include "webview/WebKitDisplay.h"

namespace hoyo::test {
namespace {

// Added to failed checks, so that the captured log can show why the module did not start or the
// page stayed silent.
std::string joined(const LogCapture& log) {
    std::string all;
    for (const std::string& line : log.lines()) all += line + "\n";
    return all;
}

// Runs the pages' frames until done() or 30 s have passed.
bool pumpUntil(WebKitPages& pages, const std::function<bool()>& done) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The condition is tested before the clock, so one that already holds succeeds without running
    // a frame. The deadline is looked at only between frames.
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        pages.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(WebKitPages, BeforeTheFirstViewNothingIsLoadedAndTheDriverHasNothingToActOn) {
    // The constructor must not try to open this path; that waits for create().
    WebKitPages pages(std::filesystem::path(HOYO_BINARY_DIR) / "no-such-module.so");
    EXPECT_FALSE(pages.started());
    EXPECT_TRUE(pages.openViews().empty());
    EXPECT_FALSE(pages.loading());
    EXPECT_FALSE(pages.anyVisible());
    EXPECT_EQ(pages.post("", "hola"), "there is no open web view");
    EXPECT_EQ(pages.post("webViewInter", "hola"), "there is no open web view named \"webViewInter\"");
    // Only the refusal is checked, not its wording: an empty answer would mean that a view had
    // been acted on.
    EXPECT_NE(pages.finishLoading(""), "");
    EXPECT_NE(pages.failLoading("", "offline"), "");
    EXPECT_FALSE(pages.started()) << "asking the driver loads nothing";
}

TEST(WebKitPages, AModuleThatCannotBeLoadedSaysSoOnceAndTheViewsAreRecorded) {
    const auto module = std::filesystem::path(HOYO_BINARY_DIR) / "no-such-module.so";
    WebKitPages pages(module);
    LogCapture log;
    std::vector<std::string> loads;
    WebView::Callbacks callbacks;
    callbacks.loaded = [&](const std::string& address) { loads.push_back(address); };
    // A view comes back even though the module fails, so the caller needs no second path.
    // started() stays false, which tells the two outcomes apart.
    std::unique_ptr<WebView> first = pages.create("webViewInter", callbacks, false, "");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(pages.started());
    EXPECT_TRUE(log.contains("web views: cannot load " + module.string())) << "the line names the module";
    EXPECT_TRUE(log.contains("; pages are only recorded in this run"));
    first->loadURL("http://127.0.0.1:9/page.html");
    ASSERT_EQ(pages.openViews().size(), 1u);
    EXPECT_EQ(pages.openViews()[0].address, "http://127.0.0.1:9/page.html");
    // No real page is there to finish the load, so the driver does it, and the callback gets the
    // address that was asked for.
    EXPECT_EQ(pages.finishLoading("webViewInter"), "");
    EXPECT_EQ(loads, std::vector<std::string>{"http://127.0.0.1:9/page.html"});

    std::unique_ptr<WebView> second = pages.create("webViewBanner", {}, true, "");
    EXPECT_NE(second, nullptr);
    // Counts log lines: another attempt in the second create() that failed and logged again would
    // make this 2.
    EXPECT_EQ(log.count("pages are only recorded"), 1) << "the module is tried once a run";
    EXPECT_EQ(pages.openViews().size(), 2u);
}

// The real module under the tests' Xvfb: the first view loads it and starts GTK, the page's
// message arrives through the bridge, and the module's own log lines reach the game's log.
TEST(WebKitPages, TheFirstViewLoadsTheModuleAndThePageTalksToTheGame) {
    if (!XvfbServer::available()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    // The display has to be up before create(), because that is where GTK starts.
    ASSERT_TRUE(webkitDisplay().running()) << webkitDisplay().error();
    WebKitPages pages;
    LogCapture log;
    std::vector<std::string> messages, loads;
    WebView::Callbacks callbacks;
    callbacks.message = [&](const std::string& text) { messages.push_back(text); };
    callbacks.loaded = [&](const std::string& address) { loads.push_back(address); };
    EXPECT_FALSE(pages.started());
    std::unique_ptr<WebView> view = pages.create("webViewInter", callbacks, false, "");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(pages.started()) << joined(log);
    // The fallback writes a line containing "recorded", so its absence confirms that this is a
    // real page.
    EXPECT_FALSE(log.contains("recorded")) << joined(log);

    view->loadURL("data:text/html,<p>hola</p><script>Kestrel.call('hola')</script>");
    // The message and the load are separate events, so the wait is for both and assumes no order
    // between them.
    ASSERT_TRUE(pumpUntil(pages, [&] { return !messages.empty() && !loads.empty(); })) << joined(log);
    EXPECT_EQ(messages, std::vector<std::string>{"hola"});
    ASSERT_EQ(pages.openViews().size(), 1u);
    EXPECT_EQ(pages.openViews()[0].name, "webViewInter");

    // The error is thrown inside the page, and the wait is on the log line because this test sets
    // no error callback.
    view->evaluateJS("throw new Error('roto')");
    EXPECT_TRUE(pumpUntil(pages, [&] { return log.contains("webview webViewInter: the script failed"); }))
        << "a line written inside the module reaches the game's log";
    // The view must leave the list at once, with no frame pumped in between.
    view.reset();
    EXPECT_TRUE(pages.openViews().empty());
}

}  // namespace
}  // namespace hoyo::test

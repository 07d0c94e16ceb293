/*
 * Checks the web view host that stands in for real pages: it keeps the state of its open views,
 * logs what the game asks of them, and lets a test play the page's side with post(),
 * finishLoading() and failLoading(). Those three pick an open view, run its callback and return an
 * empty string, or return the reason when there is nothing to act on. Most cases hold the views
 * themselves; the last two go through the WebViewObject component in a World, once with a host and
 * once without.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/webview/RecordingWebViewHost.h"
#include "platform/webview/WebViewObject.h"

namespace hoyo::test {
namespace {

// What one view's callbacks received, as "message hola", "loaded http://a/", "error why".
struct Received {
    // One list for the three kinds of callback, so comparing it also checks the order in which
    // they came.
    std::vector<std::string> calls;
    // The order is message, error, loaded. The lambdas keep a pointer to this object, so it must
    // neither move nor die while a view can still call them.
    WebView::Callbacks callbacks() {
        return {[this](const std::string& t) { calls.push_back("message " + t); },
                [this](const std::string& t) { calls.push_back("error " + t); },
                [this](const std::string& t) { calls.push_back("loaded " + t); }};
    }
};

// Keeps only the host's own lines. The prefix is matched with its case and its space, so a line
// such as "WebViewObject: ..." is dropped.
std::vector<std::string> webviewLines(const LogCapture& log) {
    std::vector<std::string> out;
    for (const std::string& line : log.lines())
        if (line.rfind("webview ", 0) == 0) out.push_back(line);
    return out;
}

TEST(RecordingWebViewHost, LogsEachRequestOfTheGameInOrder) {
    LogCapture log;
    RecordingWebViewHost host;
    Received got;
    {
        // The inner block makes both views end before the log is read. Locals are destroyed in
        // reverse order, which is why the banner's "destroyed" line is expected before that of the
        // first view.
        auto view = host.create("webViewInter", got.callbacks(), false, "");
        view->setMargins(0, 45, 0, 0);
        view->loadURL("http://127.0.0.1:8080/publi/htmls/defaultInterAndroid.html?x=1");
        view->setVisibility(true);
        view->evaluateJS("Kestrel.call('ua=' + navigator.userAgent)");
        view->setVisibility(false);
        // The last two arguments are the transparent flag and the user agent, and both show up in
        // the "created" line.
        auto banner = host.create("webViewBanner", got.callbacks(), true, "HoyoTest/1");
    }
    EXPECT_EQ(webviewLines(log), (std::vector<std::string>{
                                     "webview webViewInter: created (opaque, user agent default)",
                                     "webview webViewInter: margins 0 45 0 0",
                                     "webview webViewInter: load http://127.0.0.1:8080/publi/htmls/defaultInterAndroid.html?x=1",
                                     "webview webViewInter: visible",
                                     "webview webViewInter: script Kestrel.call('ua=' + navigator.userAgent)",
                                     "webview webViewInter: hidden",
                                     "webview webViewBanner: created (transparent, user agent \"HoyoTest/1\")",
                                     "webview webViewBanner: destroyed",
                                     "webview webViewInter: destroyed",
                                 }));
    EXPECT_TRUE(got.calls.empty()) << "the recording host never plays the page's side by itself";
    EXPECT_TRUE(host.openViews().empty());
}

TEST(RecordingWebViewHost, ListsOpenViewsOldestFirstWithTheirState) {
    RecordingWebViewHost host;
    Received got;
    auto banner = host.create("webViewBanner", got.callbacks(), false, "");
    banner->setMargins(0, 669, 0, 0);
    banner->loadURL("http://a/banner.html");
    banner->setVisibility(true);
    auto inter = host.create("webViewInter", got.callbacks(), false, "");
    // Four different numbers, so that a mix-up of left, top, right and bottom would be noticed.
    inter->setMargins(1, 2, 3, 4);
    auto views = host.openViews();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].name, "webViewBanner");
    EXPECT_EQ(views[0].address, "http://a/banner.html");
    EXPECT_EQ(std::vector<int>({views[0].left, views[0].top, views[0].right, views[0].bottom}),
              std::vector<int>({0, 669, 0, 0}));
    EXPECT_TRUE(views[0].visible);
    EXPECT_EQ(views[1].name, "webViewInter");
    EXPECT_EQ(views[1].address, "");
    EXPECT_EQ(std::vector<int>({views[1].left, views[1].top, views[1].right, views[1].bottom}),
              std::vector<int>({1, 2, 3, 4}));
    // Nothing has called setVisibility() on this view: a new view starts hidden.
    EXPECT_FALSE(views[1].visible);
    banner.reset();
    // The list is a copy taken at the time of the call, so it has to be fetched again to see that
    // the banner is gone.
    views = host.openViews();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].name, "webViewInter");
}

// Three views, two of them banners (an old banner is hidden, not destroyed, when a new one
// comes): the driver picks the newest view, or the newest of a name.
TEST(RecordingWebViewHost, ActsOnTheNewestViewOrTheNewestOfAName) {
    RecordingWebViewHost host;
    Received oldBanner, inter, newBanner;
    auto a = host.create("webViewBanner", oldBanner.callbacks(), false, "");
    auto b = host.create("webViewInter", inter.callbacks(), false, "");
    auto c = host.create("webViewBanner", newBanner.callbacks(), false, "");
    struct Case {
        std::string name;
        // The recorder of the one view that must hear the message; the case only points to it.
        Received* expected;
    };
    for (const Case& k : std::vector<Case>{{"", &newBanner}, {"webViewBanner", &newBanner}, {"webViewInter", &inter}}) {
        // Cleared for each case, so the total below counts this post alone. Together the two
        // checks say that the right view heard it once and that no other view did.
        for (Received* r : {&oldBanner, &inter, &newBanner}) r->calls.clear();
        EXPECT_EQ(host.post(k.name, "hola"), "") << k.name;
        EXPECT_EQ(k.expected->calls, std::vector<std::string>{"message hola"}) << k.name;
        int total = 0;
        for (Received* r : {&oldBanner, &inter, &newBanner}) total += static_cast<int>(r->calls.size());
        EXPECT_EQ(total, 1) << "only one view hears it, for " << k.name;
    }
    // With the newest banner gone, its name must lead to the older one, which is still open.
    c.reset();
    oldBanner.calls.clear();
    EXPECT_EQ(host.post("webViewBanner", "otra"), "");
    EXPECT_EQ(oldBanner.calls, std::vector<std::string>{"message otra"});
    // Two views are still open here, yet an unknown name is refused and does not fall back to the
    // newest view.
    EXPECT_EQ(host.post("webViewIncentivado", "x"), "there is no open web view named \"webViewIncentivado\"");
    a.reset();
    b.reset();
    // Once the last view has closed, the three driver calls all give the same refusal.
    EXPECT_EQ(host.post("", "x"), "there is no open web view");
    EXPECT_EQ(host.finishLoading(""), "there is no open web view");
    EXPECT_EQ(host.failLoading("", "why"), "there is no open web view");
}

TEST(RecordingWebViewHost, FinishGivesTheCurrentAddressAndFailGivesTheReason) {
    LogCapture log;
    RecordingWebViewHost host;
    Received got;
    auto view = host.create("webViewIncentivado", got.callbacks(), false, "");
    // Finishing needs an earlier loadURL(). A refusal must not run any callback, which the next
    // check confirms.
    EXPECT_EQ(host.finishLoading(""), "the web view \"webViewIncentivado\" has not been asked to load anything");
    EXPECT_TRUE(got.calls.empty());
    view->loadURL("http://a/first.html");
    // The second request takes the place of the first, so one finish reports only second.html and
    // first.html is never heard of.
    view->loadURL("http://a/second.html");
    EXPECT_EQ(host.finishLoading("webViewIncentivado"), "");
    // A failure may be played even after a finished load, and its reason reaches the error
    // callback word for word.
    EXPECT_EQ(host.failLoading("", "net::ERR_CONNECTION_REFUSED"), "");
    EXPECT_EQ(got.calls, (std::vector<std::string>{"loaded http://a/second.html", "error net::ERR_CONNECTION_REFUSED"}));
    EXPECT_TRUE(log.contains("webview webViewIncentivado: loaded http://a/second.html"));
    EXPECT_TRUE(log.contains("webview webViewIncentivado: load failed: net::ERR_CONNECTION_REFUSED"));
}

// The game runs a script from its loaded callback; a test may even drop the view there.
TEST(RecordingWebViewHost, CallbacksMayUseOrDestroyTheirOwnView) {
    RecordingWebViewHost host;
    // Declared ahead of the callbacks, which capture it by reference. They use it only once
    // create() has filled it, because nothing runs them before finishLoading() or post().
    std::unique_ptr<WebView> view;
    int loaded = 0;
    WebView::Callbacks callbacks;
    // Runs inside finishLoading() and calls back into the view, so the host is entered again while
    // it is still delivering the load.
    callbacks.loaded = [&](const std::string&) {
        ++loaded;
        view->evaluateJS("Kestrel.call('ua=' + navigator.userAgent)");
    };
    // Destroys the view while its own callback is running, so post() must return normally without
    // touching that view afterwards.
    callbacks.message = [&](const std::string&) { view.reset(); };
    view = host.create("webViewInter", callbacks, false, "");
    view->loadURL("http://a/");
    ASSERT_EQ(host.finishLoading(""), "");
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(host.scripts(), std::vector<std::string>{"Kestrel.call('ua=' + navigator.userAgent)"});
    ASSERT_EQ(host.post("", "bye"), "");
    EXPECT_EQ(view, nullptr);
    EXPECT_TRUE(host.openViews().empty());
    EXPECT_EQ(host.finishLoading(""), "there is no open web view");
    // The refused finish ran no callback, so the count stays where the first load left it.
    EXPECT_EQ(loaded, 1);
}

TEST(RecordingWebViewHost, AViewMayOutliveItsHost) {
    // Held by pointer so that it can be destroyed before the view. The test has no EXPECT lines:
    // it passes when neither the later request nor the view's own end reaches for the dead host.
    auto host = std::make_unique<RecordingWebViewHost>();
    auto view = host->create("webViewBanner", {}, false, "");
    host.reset();
    view->loadURL("http://a/");
    view.reset();  // nothing to leave any more: must not touch the host
}

// The component the game uses: the view is named after its object and dies with it, at the
// end of the frame the object is destroyed in; after that no callback comes.
TEST(RecordingWebViewHost, TheComponentsViewIsNamedAfterItsObjectAndDiesWithIt) {
    LogCapture log;
    World world(WallClock::Mode::Manual);
    RecordingWebViewHost host;
    // The component is handed no host directly and finds it through the world, so the service is
    // registered before the component is used.
    world.setService<WebViewHost>(&host);
    Received got;
    GameObject& object = world.createObject("webViewInter");
    auto& web = object.addComponent<WebViewObject>();
    web.Init(got.callbacks());
    web.SetMargins(0, 45, 0, 0);
    web.LoadURL("http://a/inter.html");
    web.SetVisibility(true);
    ASSERT_EQ(host.openViews().size(), 1u);
    EXPECT_EQ(host.openViews()[0].name, "webViewInter");
    EXPECT_TRUE(web.visible());
    ASSERT_EQ(host.finishLoading("webViewInter"), "");
    EXPECT_EQ(got.calls, std::vector<std::string>{"loaded http://a/inter.html"});
    world.destroy(object);
    world.frame(1.0 / 60.0);
    EXPECT_TRUE(host.openViews().empty());
    EXPECT_TRUE(log.contains("webview webViewInter: destroyed"));
    // A message that comes too late finds no view, and the count below stays at the one load heard
    // earlier.
    EXPECT_EQ(host.post("webViewInter", "late"), "there is no open web view named \"webViewInter\"");
    EXPECT_EQ(got.calls.size(), 1u);
}

TEST(RecordingWebViewHost, AWorldWithoutAHostShowsNothingAndSaysSo) {
    LogCapture log;
    World world(WallClock::Mode::Manual);
    // No WebViewHost is registered in this world, so the calls below must pass without a view and
    // leave only a log line.
    auto& web = world.createObject("webViewBanner").addComponent<WebViewObject>();
    web.Init({});
    web.LoadURL("http://a/");
    EXPECT_FALSE(web.hasView());
    EXPECT_TRUE(log.contains("WebViewObject: this run has no web views; the page is not shown"));
}

}  // namespace
}  // namespace hoyo::test

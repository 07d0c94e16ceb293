#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/render/Window.h"
#include "platform/render/XvfbServer.h"
#include "platform/webkit/WebKitHost.h"
#include "support/Process.h"
#include "webview/WebKitDisplay.h"

namespace hoyo::test {
namespace {

// Real WebKitGTK pages over a real SDL window under a private Xvfb, served by the real
// hoyo-adserver from tests/webview/pages. Every wait is bounded by a deadline on a loop of
// frames; the checks are on what arrived, never on how long it took.
class WebKitView : public ::testing::Test {
protected:
    static void TearDownTestSuite() {
        // The host goes while its display is still there.
        delete server;
        delete window;
        delete host;
        server = nullptr;
        window = nullptr;
        host = nullptr;
    }

    // A loopback port that nothing listens on (a low one would be refused as restricted).
    static int closedPort() {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        close(fd);
        return ntohs(addr.sin_port);
    }

    static void SetUpTestSuite() {
        if (!XvfbServer::available()) return;
        xvfb = &webkitDisplay();
        if (!xvfb->running()) return;
        std::string error;
        host = WebKitHost::start(error).release();
        startError = error;
        if (!host) return;
        window = new Window(Window::Settings{"Hoyo", 1280, 720, false, false});
        host->follow(window);
        server = new LocalAdServer("normal.json", std::string(HOYO_SOURCE_DIR) + "/tests/webview/pages");
        base = server->base();
    }

    void SetUp() override {
        if (!XvfbServer::available()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
        ASSERT_TRUE(xvfb->running()) << xvfb->error();
        ASSERT_NE(host, nullptr) << startError;
        ASSERT_FALSE(base.empty()) << "hoyo-adserver did not start";
    }

    // What a view's callbacks received, and whether each came on the main thread.
    struct Heard {
        std::vector<std::string> messages, loads, errors;
        bool offMainThread = false;
        WebView::Callbacks callbacks() {
            auto note = [this](std::vector<std::string>& into) {
                return [this, &into](const std::string& text) {
                    if (std::this_thread::get_id() != mainThread) offMainThread = true;
                    into.push_back(text);
                };
            };
            return {note(messages), note(errors), note(loads)};
        }
        bool hasMessage(const std::string& prefix) const {
            for (const auto& m : messages)
                if (m.rfind(prefix, 0) == 0) return true;
            return false;
        }
    };

    // Runs frames (SDL's events, then GTK) until done() or 30 s have passed.
    static bool frameUntil(const std::function<bool()>& done) {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            window->pollEvents();
            host->pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    static inline XvfbServer* xvfb = nullptr;
    static inline WebKitHost* host = nullptr;
    static inline Window* window = nullptr;
    static inline LocalAdServer* server = nullptr;
    static inline std::string base;
    static inline std::string startError;
    static inline const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(WebKitView, ThePagesMessageTheLoadAndTheUserAgentReplyArriveOnTheMainThread) {
    Heard heard;
    auto view = host->create("webViewInter", heard.callbacks(), false, "");
    const std::string url = base + "kestrel.html";
    view->setMargins(0, 720 / 16, 0, 0);
    view->loadURL(url);
    view->setVisibility(true);
    EXPECT_TRUE(host->loading());
    ASSERT_TRUE(frameUntil([&] { return !heard.loads.empty() && heard.hasMessage("hola"); }))
        << "messages " << heard.messages.size() << ", loads " << heard.loads.size() << ", errors "
        << (heard.errors.empty() ? "" : heard.errors[0]);
    EXPECT_FALSE(host->loading());
    EXPECT_EQ(heard.loads, std::vector<std::string>{url});
    EXPECT_EQ(heard.messages, std::vector<std::string>{"hola"});
    EXPECT_TRUE(heard.errors.empty());

    view->evaluateJS("Kestrel.call('ua=' + navigator.userAgent)");
    ASSERT_TRUE(frameUntil([&] { return heard.hasMessage("ua="); }));
    EXPECT_NE(heard.messages.back().find("AppleWebKit"), std::string::npos) << heard.messages.back();
    EXPECT_FALSE(heard.offMainThread);

    auto views = host->openViews();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].name, "webViewInter");
    EXPECT_EQ(views[0].address, url);
    EXPECT_EQ(views[0].top, 45);
    EXPECT_TRUE(views[0].visible);
}

TEST_F(WebKitView, AUserAgentGivenIsTheOneThePageSees) {
    Heard heard;
    auto view = host->create("webViewBanner", heard.callbacks(), true, "HoyoTest/1.0");
    view->loadURL(base + "kestrel.html");
    ASSERT_TRUE(frameUntil([&] { return !heard.loads.empty(); }));
    view->evaluateJS("Kestrel.call('ua=' + navigator.userAgent)");
    ASSERT_TRUE(frameUntil([&] { return heard.hasMessage("ua="); }));
    EXPECT_EQ(heard.messages.back(), "ua=HoyoTest/1.0");
}

TEST_F(WebKitView, APageThatCannotLoadGivesTheErrorAndNoLoad) {
    Heard heard;
    auto view = host->create("webViewInter", heard.callbacks(), false, "");
    const std::string url = "http://127.0.0.1:" + std::to_string(closedPort()) + "/nada.html";
    view->loadURL(url);
    ASSERT_TRUE(frameUntil([&] { return !heard.errors.empty(); }));
    EXPECT_FALSE(host->loading()) << "a failed page is not loading any more";
    EXPECT_NE(heard.errors[0].find(url), std::string::npos) << heard.errors[0];
    // A few more frames: WebKit's finished event after a failure must not read as a load.
    int frames = 0;
    frameUntil([&] { return ++frames > 20; });
    EXPECT_TRUE(heard.loads.empty()) << heard.loads[0];
    EXPECT_TRUE(heard.messages.empty());
}

TEST_F(WebKitView, NoCallbackComesAfterTheViewIsDestroyed) {
    Heard gone, witness;
    auto view = host->create("webViewInter", gone.callbacks(), false, "");
    view->loadURL(base + "kestrel.html");
    view->evaluateJS("Kestrel.call('early')");
    view.reset();
    // A second view loading the same page tells when the first would have been heard.
    auto other = host->create("webViewBanner", witness.callbacks(), false, "");
    other->loadURL(base + "kestrel.html");
    ASSERT_TRUE(frameUntil([&] { return !witness.loads.empty() && witness.hasMessage("hola"); }));
    int frames = 0;
    frameUntil([&] { return ++frames > 20; });
    EXPECT_TRUE(gone.messages.empty() && gone.loads.empty() && gone.errors.empty());
    ASSERT_EQ(host->openViews().size(), 1u);
    EXPECT_EQ(host->openViews()[0].name, "webViewBanner");
}

// The page is a window of its own, outside the GL picture: screenshots draw it in where it
// is on screen, here the red page below a top strip of 100 pixels left to the game.
TEST_F(WebKitView, ScreenshotsDrawTheVisiblePagesWhereTheyAre) {
    Heard heard;
    auto view = host->create("webViewInter", heard.callbacks(), false, "");
    view->setMargins(0, 100, 0, 0);
    view->loadURL(base + "kestrel.html");
    view->setVisibility(true);
    ASSERT_TRUE(frameUntil([&] { return !heard.loads.empty(); }));
    int frames = 0;
    frameUntil([&] { return ++frames > 10; });  // lets the page paint
    Image frame{1280, 720, std::vector<std::uint8_t>(1280 * 720 * 4, 0)};
    ASSERT_EQ(host->drawOnto(frame), 1);
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &frame.pixels[(static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(640, 50), (std::vector<int>{0, 0, 0})) << "the game's strip is left as it was";
    EXPECT_EQ(at(640, 400), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(at(5, 715), (std::vector<int>{255, 0, 0}));
    view->setVisibility(false);
    Image untouched{1280, 720, std::vector<std::uint8_t>(1280 * 720 * 4, 0)};
    EXPECT_EQ(host->drawOnto(untouched), 0) << "a hidden page is not drawn";
}

}  // namespace
}  // namespace hoyo::test

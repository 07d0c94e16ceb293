// Real web views under Xvfb: opening a full-screen house-ad page (the default interstitial
// page) over the game window until its loaded callback, and a frame's pump beside one
// open page.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "platform/render/Window.h"
#include "platform/render/XvfbServer.h"
#include "platform/webkit/WebKitHost.h"

namespace hoyo {
namespace {

// The X server, GTK and the window live for the whole program: GTK stays on its display.
struct Stage {
    std::unique_ptr<XvfbServer> xvfb;
    std::unique_ptr<WebKitHost> host;
    std::unique_ptr<Window> window;
    std::string error;
};

Stage& stage() {
    static Stage s = [] {
        Stage st;
        if (!std::getenv("DISPLAY") || std::getenv("HOYO_BENCH_OWN_XVFB")) {
            st.xvfb = std::make_unique<XvfbServer>(1280, 720);
            if (!st.xvfb->running()) {
                st.error = "no X server: " + st.xvfb->error();
                return st;
            }
        }
        st.host = WebKitHost::start(st.error);
        if (!st.host) return st;
        Window::Settings settings;
        settings.vsync = false;
        st.window = std::make_unique<Window>(settings);
        st.host->follow(st.window.get());
        return st;
    }();
    return s;
}

const std::string& pageUrl() {
    static const std::string url =
        std::string("file://") + HOYO_ASSET_DIR + "/../tools/adserver/pages/publi/htmls/defaultInterAndroid.html?idioma=es";
    return url;
}

// A frame of the game loop as far as the views go: SDL's events, then GTK.
void frame(Stage& s) {
    s.window->pollEvents();
    s.host->pump();
}

// Frames until the flag is set, or 30 s; false when the time ran out.
bool frameUntil(Stage& s, const bool& flag) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!flag && std::chrono::steady_clock::now() < giveUp) {
        frame(s);
        if (!flag) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return flag;
}

void BM_OpenFullScreenViewToLoaded(benchmark::State& state) {
    Stage& s = stage();
    if (!s.host) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    for (auto _ : state) {
        bool loaded = false, failed = false;
        WebView::Callbacks callbacks;
        callbacks.loaded = [&](const std::string&) { loaded = true; };
        callbacks.error = [&](const std::string&) { failed = loaded = true; };
        auto view = s.host->create("webViewInter", callbacks, false, "");
        view->setMargins(0, 720 / 16, 0, 0);
        view->loadURL(pageUrl());
        view->setVisibility(true);
        if (!frameUntil(s, loaded) || failed) {
            state.SkipWithError("the page did not load");
            return;
        }
        state.PauseTiming();
        view.reset();
        for (int i = 0; i < 5; ++i) frame(s);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenFullScreenViewToLoaded)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// What the pump adds to a frame while a page is open and idle.
void BM_PumpWithOpenPage(benchmark::State& state) {
    Stage& s = stage();
    if (!s.host) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    bool loaded = false;
    WebView::Callbacks callbacks;
    callbacks.loaded = [&](const std::string&) { loaded = true; };
    callbacks.error = [&](const std::string&) { loaded = true; };
    auto view = s.host->create("webViewBanner", callbacks, false, "");
    view->setMargins(0, static_cast<int>(720 * 0.93f), 0, 0);
    view->loadURL(pageUrl());
    view->setVisibility(true);
    if (!frameUntil(s, loaded)) {
        state.SkipWithError("the page did not load");
        return;
    }
    for (auto _ : state) s.host->pump();
}
BENCHMARK(BM_PumpWithOpenPage)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace hoyo

BENCHMARK_MAIN();

/*
 * Runs SdlInput on a real Window, so that events travel through SDL's queue and Window::pollEvents
 * before they reach Input. One X server serves the whole suite, while each test gets its own
 * window and Input. An SdlInput has to be alive during the poll to receive a pushed event.
 */
#include <memory>

#include <gtest/gtest.h>

#include "platform/engine/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/render/Window.h"
#include "platform/render/XvfbServer.h"

namespace hoyo::test {
namespace {

// SdlInput on a real window under a private Xvfb: events come through the window's pump.
class SdlWindowInput : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (XvfbServer::available()) xvfb_ = std::make_unique<XvfbServer>(1280, 720);
    }
    static void TearDownTestSuite() { xvfb_.reset(); }
    void SetUp() override {
        // The skip returns from SetUp at once, which matters because xvfb_ is null when Xvfb is
        // missing and is dereferenced next.
        if (!XvfbServer::available()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
        ASSERT_TRUE(xvfb_->running()) << xvfb_->error();
        Window::Settings settings;
        settings.vsync = false;
        window = std::make_unique<Window>(settings);
        window->pollEvents();  // the window's own start-up events
    }
    void push(SDL_Event e) {
        // SDL window ids start at 1, so the zeroed event would name no window.
        if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP)
            e.button.windowID = SDL_GetWindowID(window->handle());
        SDL_PushEvent(&e);
    }
    static SDL_Event leftButton(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }

    static std::unique_ptr<XvfbServer> xvfb_;
    std::unique_ptr<Window> window;
    Input input;
};

std::unique_ptr<XvfbServer> SdlWindowInput::xvfb_;

TEST_F(SdlWindowInput, ReadsTheWindowsEventsInDrawablePixels) {
    SdlInput sdl(input, *window);
    push(leftButton(SDL_MOUSEBUTTONDOWN, 100, 20));
    window->pollEvents();
    EXPECT_TRUE(input.getMouseButtonDown(0));
    const Screen& screen = window->screen();
    int w = 0, h = 0;
    SDL_GetWindowSize(window->handle(), &w, &h);
    ASSERT_GT(w, 0);
    // Events come in window units, which can differ from drawable pixels on a high-density
    // display. When both sizes agree the factor is 1, and y is height - 1 - 20.
    EXPECT_FLOAT_EQ(input.mousePosition().x, 100.0f * float(screen.width) / float(w));
    EXPECT_FLOAT_EQ(input.mousePosition().y, float(screen.height) - 1.0f - 20.0f * float(screen.height) / float(h));
}

// The SdlInput is gone before the event is pushed, so a listener left behind in the window would
// run on a destroyed object.
TEST_F(SdlWindowInput, StopsListeningWhenDestroyed) {
    { SdlInput sdl(input, *window); }
    push(leftButton(SDL_MOUSEBUTTONDOWN, 100, 20));
    window->pollEvents();
    EXPECT_FALSE(input.getMouseButton(0));
}

}  // namespace
}  // namespace hoyo::test

#include <memory>

#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/render/XvfbServer.h"

namespace hoyo::test {
namespace {

constexpr int kDisplayWidth = 1600;
constexpr int kDisplayHeight = 900;
constexpr glm::vec4 kCorner{0.9f, 0.2f, 0.1f, 1.0f};

// A display without a window manager (a bare Xvfb) does not carry out a full-screen
// request, while SDL takes the display's size for the window's: the game drew for
// 1600x900 into a window left at 1280x720, and the picture lost its top and right.
TEST(FullscreenWindow, OnADisplayWithoutWindowManagerTheDrawingFollowsTheRealWindow) {
    if (!XvfbServer::available()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    XvfbServer xvfb(kDisplayWidth, kDisplayHeight);
    ASSERT_TRUE(xvfb.running()) << xvfb.error();

    Window::Settings settings;
    settings.fullscreen = true;
    settings.vsync = false;
    Window window(settings);
    {
        World world(WallClock::Mode::Manual);
        Canvas2D canvas;
        world.setService<Screen>(&window.screen());
        world.setService<Canvas2D>(&canvas);
        Renderer renderer;
        world.addSystem(renderer);

        window.pollEvents();
        const Screen screen = window.screen();
        EXPECT_EQ(screen.width, kDisplayWidth);
        EXPECT_EQ(screen.height, kDisplayHeight);
        int w = 0, h = 0;
        SDL_GetWindowSize(window.handle(), &w, &h);
        EXPECT_EQ(w, screen.width) << "the pointer is mapped through SDL's window size";
        EXPECT_EQ(h, screen.height);

        // A mark in the top right corner of the screen the game believes it has.
        Quad2D q;
        q.min = {static_cast<float>(screen.width) - 20.0f, static_cast<float>(screen.height) - 20.0f};
        q.max = {static_cast<float>(screen.width), static_cast<float>(screen.height)};
        q.color = kCorner;
        canvas.add(q);
        renderer.redrawNextFrame();
        world.frame(1.0 / 60.0);
        Image shot = renderer.capture();
        ASSERT_EQ(shot.width, screen.width);
        ASSERT_EQ(shot.height, screen.height);
        const std::uint8_t* top = &shot.pixels[(static_cast<std::size_t>(5) * shot.width + shot.width - 5) * 4];
        EXPECT_NEAR(top[0] / 255.0f, kCorner.r, 0.02f) << "the top right corner is not on screen";
        EXPECT_NEAR(top[1] / 255.0f, kCorner.g, 0.02f);
        EXPECT_NEAR(top[2] / 255.0f, kCorner.b, 0.02f);
        window.swap();
        world.removeSystem(renderer);
    }
}

}  // namespace
}  // namespace hoyo::test

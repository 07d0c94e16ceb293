/*
 * Checks the smoothed frame time and its text form by feeding fixed steps to a world with a manual
 * clock.
 */
#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "shell/FPSDisplay.h"

namespace hoyo {
namespace {

TEST(FPSDisplayTest, ASixtiethOfASecondSmoothsToSixteenPointSevenMilliseconds) {
    World world(WallClock::Mode::Manual);
    FPSDisplay& display = FPSDisplay::create(world);
    // The average starts at zero and closes a tenth of the gap per frame; after 300 frames the
    // rest, 0.9^300, is far below the tolerance.
    for (int i = 0; i < 300; ++i) world.frame(1.0 / 60.0);
    EXPECT_NEAR(display.smoothedDeltaTime(), 1.0f / 60.0f, 1e-5f);
    EXPECT_EQ(FPSDisplay::texto(display.smoothedDeltaTime()), "16.7 ms (60 fps)");
}

TEST(FPSDisplayTest, TheSmoothingMovesATenthOfTheWayEachFrame) {
    World world(WallClock::Mode::Manual);
    FPSDisplay& display = FPSDisplay::create(world);
    world.frame(0.1);
    // 0 + 0.1 * 0.1 = 0.01, then 0.01 + 0.1 * (0.1 - 0.01) = 0.019.
    EXPECT_NEAR(display.smoothedDeltaTime(), 0.01f, 1e-6f);
    world.frame(0.1);
    EXPECT_NEAR(display.smoothedDeltaTime(), 0.019f, 1e-6f);
}

TEST(FPSDisplayTest, Format) {
    const std::pair<float, const char*> cases[] = {
        {0.05f, "50.0 ms (20 fps)"},
        {0.0333333f, "33.3 ms (30 fps)"},
        {1.0f / 144.0f, "6.9 ms (144 fps)"},
        {0.0f, "0.0 ms (\u221e fps)"},
    };
    for (auto [dt, text] : cases) EXPECT_EQ(FPSDisplay::texto(dt), text) << dt;
}

TEST(FPSDisplayTest, KeptAcrossSceneLoads) {
    World world(WallClock::Mode::Manual);
    world.scenes().add("Vacia", [](World&) {});
    Ref<FPSDisplay> display(FPSDisplay::create(world));
    world.loadSceneNow("Vacia");
    // The Ref would turn false if the scene load had destroyed the display.
    EXPECT_TRUE(display);
}

}  // namespace
}  // namespace hoyo

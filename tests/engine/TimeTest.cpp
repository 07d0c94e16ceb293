/*
 * Tests frame time and wall clock by feeding in chosen durations and comparing the totals. Time
 * turns a frame's length into scaled game time and a number of fixed steps, while WallClock counts
 * seconds, either by hand or from the system with an offset.
 */
#include "EngineFixture.h"

namespace hoyo::test {
namespace {

// Runs a frame the way the world does: its fixed steps, then returns how many there were.
int frame(Time& t, double seconds) {
    int steps = t.beginFrame(seconds);
    for (int i = 0; i < steps; ++i) t.beginFixedStep();
    return steps;
}

TEST(Time, GameTimeFollowsTheScaleAndSmoothsDelta) {
    Time t;
    EXPECT_EQ(frame(t, 0.1), 5);
    EXPECT_FLOAT_EQ(t.deltaTime(), 0.1f);
    t.setTimeScale(0.5f);
    // Both results fit a fixed step of 0.02 s: 0.1 s gives 5 steps, 0.05 s gives 2 with 0.01 s
    // left.
    EXPECT_EQ(frame(t, 0.1), 2) << "half speed: 0.05 s of game time";
    EXPECT_FLOAT_EQ(t.deltaTime(), 0.05f);
    EXPECT_NEAR(t.time(), 0.15, 1e-9);
    EXPECT_GT(t.smoothDeltaTime(), 0.05f) << "the smoothed delta lags behind a change";
    EXPECT_LT(t.smoothDeltaTime(), 0.1f);
    t.setTimeScale(0.0f);
    EXPECT_EQ(frame(t, 1.0), 0) << "no fixed steps while time stands still";
    // 0.1 + 0.1 + 1.0 s: the frame at scale 0 still counts in full here.
    EXPECT_NEAR(t.unscaledTime(), 1.2, 1e-9);
    EXPECT_EQ(t.frameCount(), 3);
}

TEST(Time, LongFramesAreCappedSoFixedStepsCannotPileUp) {
    Time t;
    EXPECT_EQ(t.beginFrame(5.0), 16) << "at most a third of a second of fixed steps per frame";
}

TEST(WallClock, ManualClockIsSetAndAdvancedInWholeSeconds) {
    WallClock clock(WallClock::Mode::Manual);
    clock.set(1700000000);
    EXPECT_EQ(clock.now(), 1700000000);
    clock.advance(0.6);
    EXPECT_EQ(clock.now(), 1700000000);
    // The fraction is carried over: 0.6 + 0.6 = 1.2 s, one whole second.
    clock.advance(0.6);
    EXPECT_EQ(clock.now(), 1700000001);
}

TEST(WallClock, HeadlessWorldAdvancesItWithTheFrames) {
    World world(WallClock::Mode::Manual);
    world.clock().set(1000);
    runFrames(world, 120);
    EXPECT_EQ(world.clock().now(), 1002);
}

TEST(WallClock, SystemClockCanBeOffset) {
    WallClock clock(WallClock::Mode::System);
    std::int64_t before = clock.now();
    clock.advance(3600);
    EXPECT_GE(clock.now(), before + 3600);
    clock.set(86400);
    // One second of slack, since the system clock may tick between set() and now().
    EXPECT_LE(clock.now(), 86401);
}

}  // namespace
}  // namespace hoyo::test

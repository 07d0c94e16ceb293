/*
 * Checks when Timer runs a scheduled task and what cancels it, using a bare component as owner and
 * a hand-driven world whose frames last 0.1 s.
 */
#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "shell/dialogs/Timer.h"

namespace hoyo::test {
namespace {

class Owner : public Component {};

class TimerSchedule : public ::testing::Test {
protected:
    TimerSchedule() : world(WallClock::Mode::Manual), owner(world.createObject("Owner").addComponent<Owner>()) {}
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(0.1);
    }

    // Declared before owner, whose initializer creates an object in it.
    World world;
    Owner& owner;
    int runs = 0;
};

TEST_F(TimerSchedule, RunsTheTaskOnceAfterTheDelayAndRemembersItsOwner) {
    // Three frames reach 0.3 s, short of the delay; the fourth reaches 0.4 s and runs the task.
    Timer::Schedule(owner, 0.35f, [&] { ++runs; });
    EXPECT_EQ(Timer::behaviour.get(), &owner);
    frames(3);
    EXPECT_EQ(runs, 0);
    frames(1);
    EXPECT_EQ(runs, 1);
    frames(10);
    EXPECT_EQ(runs, 1);
}

TEST_F(TimerSchedule, WaitsInGameTimeSoATimeScaleOfZeroHoldsIt) {
    Timer::Schedule(owner, 0.15f, [&] { ++runs; });
    world.time().setTimeScale(0.0f);
    frames(20);
    EXPECT_EQ(runs, 0);
    world.time().setTimeScale(1.0f);
    frames(2);
    EXPECT_EQ(runs, 1);
}

TEST_F(TimerSchedule, DeactivatingOrDestroyingTheOwnerDropsTheTask) {
    Timer::Schedule(owner, 0.15f, [&] { ++runs; });
    owner.gameObject().setActive(false);
    frames(1);
    owner.gameObject().setActive(true);
    // These frames add 0.5 s, so a task merely on hold would have run by now.
    frames(5);
    EXPECT_EQ(runs, 0);

    Timer::Schedule(owner, 0.15f, [&] { ++runs; });
    world.destroy(owner.gameObject());
    frames(5);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(Timer::behaviour);
}

}  // namespace
}  // namespace hoyo::test

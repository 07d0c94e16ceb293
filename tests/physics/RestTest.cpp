/*
 * Checks when a ball falls asleep on a floor and what wakes it again. The tests share one pattern:
 * they put a floor and a ball into the fixture's world, advance time with run, runUntilResting or
 * runUntilAsleep, then read the body's velocity, position or sleep state. The wake tests first
 * assert that the body sleeps, since a disturbance proves nothing on a body that is still awake.
 */
#include "PhysicsFixture.h"

namespace hoyo::test {
namespace {

struct DropCase {
    const char* name;
    float height;
    bool meshFloor;
    float radius;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes, so it must stay in the namespace of DropCase.
inline void PrintTo(const DropCase& c, std::ostream* out) { *out << c.name; }

class Drop : public PhysicsFixture, public ::testing::WithParamInterface<DropCase> {};

TEST_P(Drop, SleepsWithExactlyZeroVelocityWithinThreeSeconds) {
    const DropCase& c = GetParam();
    if (c.meshFloor) {
        meshFloor(8, 20.0f);
    } else {
        floor();
    }
    Ball b = ball({0.3f, c.height, -0.2f}, c.radius);
    double rested = runUntilResting(*b.body, 3.0);
    ASSERT_GT(rested, 0.0) << "still moving after 3 s: speed " << glm::length(b.body->velocity());
    EXPECT_TRUE(b.body->isSleeping());
    EXPECT_NEAR(b.position().y, c.radius, 0.01f) << "rests on the surface";
    run(1.0);
    // Compared exactly, not with a tolerance: a body that still creeps by a tiny amount fails
    // here.
    EXPECT_EQ(b.body->velocity(), glm::vec3(0.0f)) << "stays asleep";
    EXPECT_TRUE(b.body->isSleeping());
}

INSTANTIATE_TEST_SUITE_P(Heights, Drop,
                         ::testing::Values(DropCase{"low_on_box", 0.3f, false, 0.1f},
                                           DropCase{"high_on_box", 3.0f, false, 0.1f},
                                           DropCase{"on_mesh", 1.0f, true, 0.1f},
                                           DropCase{"small_ball", 1.0f, false, 0.05f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, PuttOnTheGreenRollsThenStopsWithinSixSeconds) {
    floor(100.0f);
    Ball b = ball({0.0f, 0.1f, 0.0f});
    run(0.5);
    b.body->addForce({20.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    run(1.0);
    glm::vec3 v = b.body->velocity();
    ASSERT_GT(v.x, 3.0f);
    // Rolling, not sliding: the spin matches the speed.
    EXPECT_NEAR(glm::length(b.body->angularVelocity()) * 0.1f, glm::length(v), 0.2f * glm::length(v));
    // One second has run since the putt, so a limit of 5 makes up the six seconds of the test's
    // name.
    double rested = runUntilResting(*b.body, 5.0);
    EXPECT_GT(rested, 0.0) << "still rolling 6 s after the putt at " << glm::length(b.body->velocity());
    EXPECT_GT(b.position().x, 10.0f);
}

TEST_F(PhysicsFixture, SleepingBodyWakesOnImpulseTeleportAndVelocity) {
    floor();
    Ball b = ball({0.0f, 0.1f, 0.0f});
    ASSERT_TRUE(runUntilAsleep(*b.body, 3.0));

    b.body->addForce({0.0f, 0.0f, 2.0f}, ForceMode::Impulse);
    EXPECT_FALSE(b.body->isSleeping());
    run(0.1);
    EXPECT_GT(b.position().z, 0.05f);

    ASSERT_TRUE(runUntilAsleep(*b.body, 5.0));
    b.object->transform().setPosition({1.0f, 0.5f, 1.0f});
    // Waking by teleport is checked after a short run, whereas the impulse and the velocity must
    // wake the body at once.
    run(0.1);
    EXPECT_FALSE(b.body->isSleeping());
    EXPECT_LT(b.position().y, 0.5f) << "a teleported body falls from its new place";

    ASSERT_TRUE(runUntilAsleep(*b.body, 5.0));
    b.body->setVelocity({1.0f, 0.0f, 0.0f});
    EXPECT_FALSE(b.body->isSleeping());
    run(0.1);
    // The ball starts from the teleport's x = 1. At speed 1 it can gain 0.1 in 0.1 s, so 1.02
    // leaves room for slowing down.
    EXPECT_GT(b.position().x, 1.02f);
}

TEST_F(PhysicsFixture, ZeroVelocityKeepsASleepingBodyAsleep) {
    floor();
    Ball b = ball({0.0f, 0.1f, 0.0f});
    ASSERT_TRUE(runUntilAsleep(*b.body, 3.0));
    b.body->setVelocity(glm::vec3(0.0f));
    run(0.1);
    EXPECT_TRUE(b.body->isSleeping());
}

TEST_F(PhysicsFixture, RemovedFloorWakesTheBodyOnIt) {
    GameObject& ground = floor();
    Ball b = ball({0.0f, 0.1f, 0.0f});
    ASSERT_TRUE(runUntilAsleep(*b.body, 3.0));
    ground.setActive(false);
    run(0.5);
    EXPECT_LT(b.position().y, -0.5f) << "nothing holds the ball once its floor is gone";
    ground.setActive(true);
    b.object->transform().setPosition({0.0f, 0.5f, 0.0f});
    // The ball gathered speed while it fell, so that is cleared to let it drop from rest at its
    // new place.
    b.body->setVelocity(glm::vec3(0.0f));
    run(1.0);
    EXPECT_NEAR(b.position().y, 0.1f, 0.01f) << "the floor is back";
}

}  // namespace
}  // namespace hoyo::test

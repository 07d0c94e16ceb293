/*
 * Checks which enter and exit callbacks a trigger box and the bodies meeting it receive, and in
 * what order. The fixture builds a floor, a trigger called hole and a ball, and gives both objects
 * a ContactLog that writes into one shared list. Each test moves a body by impulse, fall or
 * teleport, or changes the trigger, lets the world run, and checks the list. Contacts show up only
 * as the world advances, so a run or frame must follow each change before the log is read.
 */
#include "PhysicsFixture.h"

namespace hoyo::test {
namespace {

class Triggers : public PhysicsFixture {
protected:
    Triggers() {
        floor();
        hole = &trigger("hole", {2.0f, 0.25f, 0.0f}, {0.5f, 0.5f, 0.5f});
        hole->addComponent<ContactLog>(log);
        b = ball({0.0f, 0.1f, 0.0f});
        b.object->addComponent<ContactLog>(log);
    }

    GameObject* hole;
    Ball b;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;
// The first name is the object whose callback ran, the second the one it met. The trigger's entry
// comes before the ball's, and the comparisons depend on that order.
const Log kEnter{"hole enter ball", "ball enter hole"};
const Log kEnterExit{"hole enter ball", "ball enter hole", "hole exit ball", "ball exit hole"};

TEST_F(Triggers, RollingThroughBeginsAndEndsOnceForBothObjects) {
    run(0.3);
    b.body->drag = 0.0f;
    b.body->addForce({5.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    run(2.0);
    ASSERT_GT(b.position().x, 3.0f) << "the ball went through the trigger";
    EXPECT_EQ(log, kEnterExit);
}

TEST_F(Triggers, RestingInsideBeginsOnceAndNeverEnds) {
    b.object->transform().setPosition({2.0f, 0.1f, 0.0f});
    run(3.0);
    ASSERT_TRUE(b.body->isSleeping());
    // Runs on after the body sleeps, to show that sleep neither ends the contact nor begins it
    // again.
    run(2.0);
    EXPECT_EQ(log, kEnter);
}

TEST_F(Triggers, TeleportOutEndsTheContactOnce) {
    b.object->transform().setPosition({2.0f, 0.1f, 0.0f});
    run(3.0);
    ASSERT_TRUE(b.body->isSleeping()) << "the teleport must also work from sleep";
    // The ball's radius is 0.1, so a height of 0.11 sets it down just above the floor instead of
    // touching it.
    b.object->transform().setPosition({-3.0f, 0.11f, 0.0f});
    b.body->setVelocity(glm::vec3(0.0f));
    run(1.0);
    EXPECT_EQ(log, kEnterExit);
    log.clear();
    b.object->transform().setPosition({2.0f, 0.11f, 0.0f});
    run(0.1);
    b.object->transform().setPosition({-3.0f, 0.11f, 0.0f});
    run(0.1);
    EXPECT_EQ(log, kEnterExit) << "every crossing counts once";
}

TEST_F(Triggers, TeleportWithinOneFrameThroughTheTriggerReportsNothing) {
    b.object->transform().setPosition({1.0f, 0.1f, 0.0f});
    // The ball is at x = 1 in this frame and at x = 3 in the next, on either side of the trigger
    // at x = 2. Contacts come from where the body is, not from the path a teleport skips.
    world.frame(kFrame);
    b.object->transform().setPosition({3.0f, 0.1f, 0.0f});
    run(0.5);
    EXPECT_TRUE(log.empty());
}

TEST_F(Triggers, TriggersHaveNoContactResponse) {
    b.object->transform().setPosition({2.0f, 2.0f, 0.0f});
    run(2.0);
    EXPECT_NEAR(b.position().y, 0.1f, 0.01f) << "the ball falls through the trigger onto the floor";
    EXPECT_EQ(log, kEnter);
}

TEST_F(Triggers, DisabledTriggerLeavesSilentlyAndBeginsAgainWhenEnabled) {
    b.object->transform().setPosition({2.0f, 0.1f, 0.0f});
    run(0.5);
    ASSERT_EQ(log, kEnter);
    hole->getComponent<BoxCollider>()->setEnabled(false);
    run(0.5);
    EXPECT_EQ(log, kEnter);
    hole->getComponent<BoxCollider>()->setEnabled(true);
    run(0.5);
    EXPECT_EQ(log, (Log{"hole enter ball", "ball enter hole", "hole enter ball", "ball enter hole"}));
}

TEST_F(Triggers, DestroyedBodyEndsWithoutAContact) {
    b.object->transform().setPosition({2.0f, 0.1f, 0.0f});
    run(0.5);
    world.destroy(*b.object);
    // Neither side gets an exit: the log must still hold just the two enter entries.
    run(0.5);
    EXPECT_EQ(log, kEnter);
}

TEST_F(Triggers, ContactHandlerMayMoveAndDisableThings) {
    class Resetter : public Component {
    public:
        // Moves the other body and disables its own collider in the middle of contact reporting.
        // The ball's enter entry must still arrive, and no exit follows, because a disabled
        // trigger leaves silently.
        void onTriggerEnter(GameObject& other) override {
            other.transform().setPosition({-2.0f, 0.11f, 0.0f});
            other.getComponent<Rigidbody>()->setVelocity(glm::vec3(0.0f));
            getComponent<BoxCollider>()->setEnabled(false);
        }
    };
    hole->addComponent<Resetter>();
    b.object->transform().setPosition({2.0f, 0.1f, 0.0f});
    run(1.0);
    EXPECT_EQ(log, kEnter);
    EXPECT_NEAR(b.position().x, -2.0f, 0.01f);
}

TEST_F(Triggers, ChangedTriggerSizeIsPickedUpWithoutNewContacts) {
    b.object->transform().setPosition({2.0f, 0.1f, 0.0f});
    run(0.5);
    // Growing the box around a ball already inside must not show up as an exit followed by a new
    // enter.
    hole->getComponent<BoxCollider>()->size = {0.6f, 0.5f, 0.6f};
    run(0.5);
    EXPECT_EQ(log, kEnter);
    hole->getComponent<BoxCollider>()->size = {0.02f, 0.5f, 0.02f};
    // The ball near x = 2 reaches to about 2.1, so the tiny box at 2.5 no longer touches it and
    // the contact ends.
    hole->transform().setPosition({2.5f, 0.25f, 0.0f});
    run(0.5);
    EXPECT_EQ(log, kEnterExit);
}

TEST_F(Triggers, KinematicBodyMovedThroughBeginsAndEnds) {
    GameObject& paddle = box("paddle", {2.0f, 0.25f, -2.0f}, {0.2f, 0.2f, 0.2f});
    paddle.addComponent<Rigidbody>().isKinematic = true;
    for (int i = 0; i <= 40; ++i) {
        // Moves from z = -2 to z = 2 in steps of 0.1, one per frame, so the paddle is seen inside
        // the hole at z = 0 on the way.
        paddle.transform().setPosition({2.0f, 0.25f, -2.0f + 0.1f * static_cast<float>(i)});
        world.frame(kFrame);
    }
    // The paddle has no ContactLog, so just the hole's half of each pair is recorded.
    EXPECT_EQ(log, (Log{"hole enter paddle", "hole exit paddle"}));
}

TEST_F(Triggers, TriggerCarriedByTheBallIgnoresItAndLetsItSleep) {
    GameObject& sensor = world.createObject("sensor", b.object);
    auto& c = sensor.addComponent<SphereCollider>();
    c.radius = 0.3f;
    c.isTrigger = true;
    sensor.addComponent<ContactLog>(log);
    run(1.0);
    EXPECT_TRUE(log.empty());
    // A solid sphere of radius 0.3 would hold the ball's centre near 0.3 instead of 0.1.
    EXPECT_NEAR(b.position().y, 0.1f, 0.01f) << "a trigger adds no shape to the body";
    EXPECT_TRUE(runUntilAsleep(*b.body, 3.0)) << "the trigger it carries does not keep it awake";
    b.body->addForce({5.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    run(1.0);
    EXPECT_EQ(log, kEnterExit) << "two triggers do not report each other";
    RaycastHit hit;
    glm::vec3 p = b.position();
    // Cast from 1 above down to the ball's centre, the line meets the sensor's surface at 0.3
    // before the ball's own at 0.1.
    ASSERT_TRUE(physics.linecast(p + glm::vec3(0.0f, 1.0f, 0.0f), p, hit, true));
    EXPECT_EQ(hit.object, &sensor) << "the carried trigger moved with the ball";
}

}  // namespace
}  // namespace hoyo::test

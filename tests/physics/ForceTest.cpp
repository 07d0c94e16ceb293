/*
 * Checks how impulses, forces, gravity and the kinematic and freezeRotation flags change a body's
 * motion. The tests mostly switch off drag and gravity, so the velocity they expect follows from
 * mass and push alone. An impulse must show in velocity() before the next frame, while a force
 * needs a step to act.
 */
#include "PhysicsFixture.h"

namespace hoyo::test {
namespace {

struct ImpulseCase {
    float mass;
    glm::vec3 impulse;
};

inline void PrintTo(const ImpulseCase& c, std::ostream* out) {
    *out << "mass " << c.mass << ", impulse (" << c.impulse.x << ", " << c.impulse.y << ", " << c.impulse.z << ")";
}

class Impulse : public PhysicsFixture, public ::testing::WithParamInterface<ImpulseCase> {};

TEST_P(Impulse, ChangesVelocityByImpulseOverMassAtOnce) {
    const auto& c = GetParam();
    Ball b = ball({0.0f, 5.0f, 0.0f}, 0.1f, c.mass);
    b.body->useGravity = false;
    b.body->drag = 0.0f;
    run(0.1);
    b.body->setVelocity({1.0f, -2.0f, 0.5f});
    glm::vec3 before = b.body->velocity();
    b.body->addForce(c.impulse, ForceMode::Impulse);
    // For mass 0.05 and impulse (0.3, 0, -0.4) the change is (6, 0, -8), so (1, -2, 0.5) becomes
    // (7, -2, -7.5).
    glm::vec3 expected = before + c.impulse / c.mass;
    glm::vec3 after = b.body->velocity();
    // The tolerance grows with the expected value, since float error does too; the 1 keeps it
    // above zero for components near 0.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(after[i], expected[i], 1e-5f * (1.0f + std::abs(expected[i])));
    // With no drag or gravity the velocity must survive the steps, not just the read right after
    // the call.
    run(0.5);
    glm::vec3 later = b.body->velocity();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(later[i], expected[i], 1e-4f * (1.0f + std::abs(expected[i])));
}

INSTANTIATE_TEST_SUITE_P(Masses, Impulse,
                         ::testing::Values(ImpulseCase{1.0f, {36.0f, 0.0f, 0.0f}}, ImpulseCase{0.05f, {0.3f, 0.0f, -0.4f}},
                                           ImpulseCase{2.5f, {-10.0f, 4.0f, 25.0f}}));

TEST_F(PhysicsFixture, ImpulseBeforeTheFirstStepIsKept) {
    Ball b = ball({0.0f, 5.0f, 0.0f}, 0.1f, 2.0f);
    b.body->useGravity = false;
    b.body->drag = 0.0f;
    b.body->addForce({4.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    // No frame has run yet, so the body must answer from what it holds itself: 4 / 2 = 2, exact in
    // floats.
    EXPECT_EQ(b.body->velocity(), glm::vec3(2.0f, 0.0f, 0.0f));
    run(1.0);
    EXPECT_NEAR(b.position().x, 2.0f, 0.05f);
}

TEST_F(PhysicsFixture, ForceActsOverOneFixedStep) {
    Ball b = ball({0.0f, 5.0f, 0.0f}, 0.1f, 2.0f);
    b.body->useGravity = false;
    b.body->drag = 0.0f;
    run(0.1);
    b.body->addForce({10.0f, 0.0f, 0.0f}, ForceMode::Force);
    world.frame(0.02);
    // Force over mass times the step: 10 / 2 * 0.02 = 0.1. The second frame must add nothing to
    // it.
    EXPECT_NEAR(b.body->velocity().x, 10.0f / 2.0f * 0.02f, 1e-5f);
    world.frame(0.02);
    EXPECT_NEAR(b.body->velocity().x, 0.1f, 1e-5f) << "the force is spent after its step";
}

TEST_F(PhysicsFixture, GravityPullsAtItsSetValue) {
    physics.setGravity({0.0f, -2.0f, 0.0f});
    Ball b = ball({0.0f, 50.0f, 0.0f});
    b.body->drag = 0.0f;
    run(1.0);
    EXPECT_NEAR(b.body->velocity().y, -2.0f, 0.01f);
    b.body->useGravity = false;
    b.body->setVelocity(glm::vec3(0.0f));
    run(1.0);
    // Exact equality is meant: without gravity nothing may disturb a body at zero velocity.
    EXPECT_EQ(b.body->velocity(), glm::vec3(0.0f));
}

TEST_F(PhysicsFixture, KinematicBodyFollowsItsTransformAndPushes) {
    floor();
    GameObject& pusher = box("pusher", {-1.0f, 0.25f, 0.0f}, {0.2f, 0.5f, 1.0f});
    auto& rb = pusher.addComponent<Rigidbody>();
    rb.isKinematic = true;
    Ball b = ball({0.0f, 0.1f, 0.0f});
    run(0.5);
    // Moves the pusher 0.03 per frame, 1.8 units/s, up to -1 + 0.03 * 59 = 0.77. Small moves let
    // physics see a motion to push with rather than one jump past the ball.
    for (int i = 0; i < 60; ++i) {
        pusher.transform().setPosition({-1.0f + 0.03f * static_cast<float>(i), 0.25f, 0.0f});
        world.frame(kFrame);
    }
    EXPECT_NEAR(pusher.transform().position().x, 0.77f, 1e-5f) << "physics never moves a kinematic body itself";
    EXPECT_GT(b.position().x, 0.8f) << "the moving kinematic body pushed the ball ahead of it";
    rb.addForce({5.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    rb.addForce({5.0f, 0.0f, 0.0f}, ForceMode::Force);
    run(0.5);
    EXPECT_NEAR(pusher.transform().position().x, 0.77f, 1e-5f) << "forces do not move a kinematic body";
}

TEST_F(PhysicsFixture, FreezeRotationKeepsTheOrientation) {
    floor();
    Ball b = ball({0.0f, 0.1f, 0.0f});
    b.body->freezeRotation = true;
    b.body->drag = 0.0f;
    run(0.2);
    glm::quat before = b.object->transform().rotation();
    b.body->addForce({3.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    run(1.0);
    EXPECT_GT(b.position().x, 1.0f);
    EXPECT_EQ(b.body->angularVelocity(), glm::vec3(0.0f));
    // Compared exactly, since frozen rotation must not drift at all, even while friction with the
    // floor acts on the sliding ball.
    EXPECT_EQ(b.object->transform().rotation(), before);
}

}  // namespace
}  // namespace hoyo::test

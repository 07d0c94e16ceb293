/*
 * Plays the same scripted scene twice in separate worlds and compares the recordings bit for bit.
 * Course owns its world and physics through PhysicsRig, so nothing in the rig carries over from
 * one run to the next. play() builds the scene, gives the impulses and one teleport at fixed frame
 * numbers, and samples the balls after each frame.
 */
#include "PhysicsFixture.h"
#include "platform/physics/CylinderCollider.h"

namespace hoyo::test {
namespace {

// A few balls shot across a small course with walls, a post and a trigger; returns every
// frame's positions and velocities plus the contacts.
struct Trace {
    std::vector<glm::vec3> samples;
    std::vector<std::string> contacts;
};

class Course : public PhysicsRig {
public:
    Trace play() {
        Trace trace;
        meshFloor(16, 12.0f);
        box("wallN", {0.0f, 0.25f, 3.0f}, {6.0f, 0.5f, 0.1f}, {0.5f, 0.0f, 0.6f});
        box("wallE", {3.0f, 0.25f, 0.0f}, {0.1f, 0.5f, 6.0f}, {0.5f, 0.0f, 0.6f});
        GameObject& post = world.createObject("post");
        post.transform().setPosition({1.0f, 0.5f, 1.0f});
        post.addComponent<CylinderCollider>().radius = 0.2f;
        // The zone's log appends to the trace's own list, so the order of the contacts is compared
        // too.
        trigger("zone", {-1.0f, 0.1f, 1.5f}, {1.0f, 0.2f, 1.0f}).addComponent<ContactLog>(trace.contacts);
        std::vector<Ball> balls;
        for (int i = 0; i < 3; ++i) balls.push_back(ball({-2.0f + 0.5f * i, 0.3f, -2.0f}));
        for (int frame = 0; frame < 400; ++frame) {
            // The balls get 20 frames before the shots, which differ: (3, 0, 9), (4, 0, 7) and (5,
            // 0, 5).
            if (frame == 20)
                for (int i = 0; i < 3; ++i) balls[i].body->addForce({3.0f + i, 0.0f, 9.0f - 2.0f * i}, ForceMode::Impulse);
            // Moving the transform by hand in mid-run puts the teleport path under the same check.
            if (frame == 200) balls[0].object->transform().setPosition({0.0f, 0.5f, 0.0f});
            world.frame(kFrame);
            for (const Ball& b : balls) {
                trace.samples.push_back(b.position());
                trace.samples.push_back(b.body->velocity());
                trace.samples.push_back(b.body->angularVelocity());
            }
        }
        return trace;
    }
};

TEST(Determinism, RepeatedRunIsBitIdentical) {
    Trace first = Course().play();
    Trace second = Course().play();
    ASSERT_EQ(first.samples.size(), second.samples.size());
    // Comparing bits is stricter than ==: it tells 0.0 from -0.0, and it accepts a NaN only if
    // both runs made the same one.
    for (std::size_t i = 0; i < first.samples.size(); ++i)
        ASSERT_TRUE(sameBits(first.samples[i], second.samples[i])) << "sample " << i << " differs";
    EXPECT_EQ(first.contacts, second.contacts);
    // Each frame adds 3 balls * 3 vectors = 9 samples, so index 900 is the first ball's position
    // in frame 100 and index 0 is the same ball's in frame 0. This guards against two runs that
    // agree because nothing happened.
    EXPECT_GT(glm::distance(first.samples[0], first.samples[9 * 100]), 1.0f) << "the balls moved";
    EXPECT_FALSE(first.contacts.empty()) << "a ball crossed the zone";
}

}  // namespace
}  // namespace hoyo::test

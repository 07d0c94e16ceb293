/*
 * Checks rotation, aiming and parenting of transforms against poses worked out by hand. The cases
 * pin the axis conventions: +z is forward and +x right at zero rotation, yaw turns forward towards
 * +x, and positive pitch tilts it down. Vectors are compared with a tolerance, because the results
 * pass through floating-point trigonometry.
 */
#include <glm/gtc/epsilon.hpp>

#include "EngineFixture.h"

namespace hoyo::test {
namespace {

bool near(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

// Pitch about x, then yaw about world y; angles read back in 0..360.
TEST(Transform, EulerAnglesRoundTripIntoZeroTo360) {
    struct Case {
        glm::vec3 set, read;
    };
    // Negative or large angles come back shifted by whole turns: -10 reads as 350 and 400 as 40.
    // Pitch 80 with yaw 180 must survive as set, not as another triple for the same rotation.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{30, 0, 0}, {30, 0, 0}},     {{-30, 0, 0}, {330, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},   {{20, 45, 0}, {20, 45, 0}},   {{-10, 400, 0}, {350, 40, 0}},
        {{80, 180, 0}, {80, 180, 0}}, {{0, 0, 15}, {0, 0, 15}},
    };
    for (const Case& c : cases) {
        glm::vec3 got = Transform::toEuler(Transform::fromEuler(c.set));
        EXPECT_TRUE(near(got, c.read)) << "set " << c.set.x << "," << c.set.y << "," << c.set.z << " read " << got.x
                                       << "," << got.y << "," << got.z;
    }
}

TEST(Transform, PositiveYawTurnsForwardTowardsPlusXAndPitchLooksDown) {
    World world;
    Transform& t = world.createObject("T").transform();
    t.setEulerAngles({0, 90, 0});
    EXPECT_TRUE(near(t.forward(), {1, 0, 0}));
    EXPECT_TRUE(near(t.right(), {0, 0, -1}));
    t.setEulerAngles({90, 0, 0});
    EXPECT_TRUE(near(t.forward(), {0, -1, 0})) << "positive pitch tilts forward downwards";
    // Pitch is applied before yaw: forward keeps the yaw's heading.
    t.setEulerAngles({45, 90, 0});
    glm::vec3 f = t.forward();
    EXPECT_NEAR(f.z, 0.0f, 1e-4f);
    EXPECT_GT(f.x, 0.0f);
    EXPECT_LT(f.y, 0.0f);
}

TEST(Transform, LookAtPointsForwardAndKeepsUp) {
    World world;
    Transform& t = world.createObject("Cam").transform();
    t.setPosition({0, 5, -10});
    t.lookAt({0, 0, 0});
    EXPECT_TRUE(near(t.forward(), glm::normalize(glm::vec3(0, -5, 10))));
    EXPECT_NEAR(t.right().y, 0.0f, 1e-5f) << "no roll with an up hint of +y";
    EXPECT_GT(t.up().y, 0.0f);
    glm::vec3 e = t.eulerAngles();
    // The target lies 5 below and 10 ahead, so the pitch is atan2(5, 10), about 26.6 degrees.
    EXPECT_NEAR(e.x, glm::degrees(std::atan2(5.0f, 10.0f)), 1e-3f);
    EXPECT_NEAR(e.y, 0.0f, 1e-3f);
}

TEST(Transform, WorldPoseComposesParents) {
    World world;
    GameObject& parent = world.createObject("P");
    GameObject& child = world.createObject("C", &parent);
    parent.transform().setPosition({1, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 1, 1});
    child.transform().setLocalPosition({0, 0, 1});
    // Local (0, 0, 1) is untouched by the x scale, turned to (1, 0, 0) by the yaw, then moved by
    // the parent to (2, 0, 0).
    EXPECT_TRUE(near(child.transform().position(), {2, 0, 0}));
    child.transform().setPosition({1, 3, 0});
    EXPECT_TRUE(near(child.transform().position(), {1, 3, 0}));
    // setPosition() takes a world point and has to store it in the parent's space, here (0, 3, 0).
    EXPECT_TRUE(near(parent.transform().inverseTransformPoint({1, 3, 0}), child.transform().localPosition()));
    std::uint64_t before = child.transform().changeCount();
    parent.transform().setPosition({0, 0, 0});
    EXPECT_GT(child.transform().changeCount(), before) << "moving a parent counts as a change of the child";
}

}  // namespace
}  // namespace hoyo::test

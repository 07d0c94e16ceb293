/*
 * Checks what linecast, raycast and colliderOf report: which object and collider, how far away,
 * and with what normal. Walls puts two thin boxes across the x axis, so expected distances can be
 * worked out from their faces. Many tests query without running a frame, which requires queries to
 * see colliders as they are at the moment of the call. The later tests run frames first and query
 * bodies that physics has simulated.
 */
#include "PhysicsFixture.h"
#include "platform/physics/CylinderCollider.h"

namespace hoyo::test {
namespace {

class Walls : public PhysicsFixture {
protected:
    // Each wall is 0.1 thick, so the faces are at x = 1.95 and 2.05 for the near one, 4.95 and
    // 5.05 for the far one.
    Walls() {
        near = &box("near", {2.0f, 0.0f, 0.0f}, {0.1f, 2.0f, 2.0f});
        far = &box("far", {5.0f, 0.0f, 0.0f}, {0.1f, 2.0f, 2.0f});
    }
    GameObject* near;
    GameObject* far;
};

TEST_F(Walls, LinecastFindsTheNearestWallFromEitherSide) {
    RaycastHit hit;
    ASSERT_TRUE(physics.linecast({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, hit));
    EXPECT_EQ(hit.object, near);
    EXPECT_EQ(hit.collider, near->getComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 1.95f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 1.95f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);

    // From the other side the first face is at 5.05, giving 10 - 5.05 = 4.95, and the normal
    // points back towards the start.
    ASSERT_TRUE(physics.linecast({10.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}, hit));
    EXPECT_EQ(hit.object, far);
    EXPECT_NEAR(hit.distance, 4.95f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, 1.0f, 1e-4f);
}

TEST_F(Walls, LinecastStopsAtItsEnd) {
    RaycastHit hit;
    // The line ends 0.05 short of the face at 1.95.
    EXPECT_FALSE(physics.linecast({0.0f, 0.0f, 0.0f}, {1.9f, 0.0f, 0.0f}, hit));
    EXPECT_FALSE(physics.linecast({3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, hit)) << "an empty line hits nothing";
}

struct RayCase {
    const char* name;
    float maxDistance;
    bool hits;
    // Compared only when a hit is expected, so the misses leave it empty.
    const char* object;
};

inline void PrintTo(const RayCase& c, std::ostream* out) { *out << c.name; }

class Rays : public Walls, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Rays, RaycastHonoursItsLength) {
    const auto& c = GetParam();
    RaycastHit hit;
    Ray ray{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    // Stops the test on a mismatch, so hit is not read after a ray that unexpectedly missed.
    ASSERT_EQ(physics.raycast(ray, c.maxDistance, hit), c.hits);
    if (c.hits) {
        EXPECT_EQ(hit.object->name(), c.object);
    }
}

// A length of 2 just passes the face at 1.95. Infinity must work as a length, while zero and
// negative lengths count as misses.
INSTANTIATE_TEST_SUITE_P(Lengths, Rays,
                         ::testing::Values(RayCase{"short", 1.0f, false, ""}, RayCase{"reaching", 2.0f, true, "near"},
                                           RayCase{"endless", std::numeric_limits<float>::infinity(), true, "near"},
                                           RayCase{"zero", 0.0f, false, ""}, RayCase{"negative", -5.0f, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Walls, TriggersAreSkippedUnlessAskedFor) {
    // The zone covers x from 0.75 to 1.25, in front of the near wall, so a query that includes
    // triggers must meet it first.
    trigger("zone", {1.0f, 0.0f, 0.0f}, {0.5f, 2.0f, 2.0f});
    RaycastHit hit;
    ASSERT_TRUE(physics.linecast({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, hit));
    EXPECT_EQ(hit.object, near);
    ASSERT_TRUE(physics.linecast({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, hit, true));
    EXPECT_EQ(hit.object->name(), "zone");
    ASSERT_TRUE(physics.raycast({{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}, 100.0f, hit, true));
    EXPECT_EQ(hit.object->name(), "zone");
}

TEST_F(Walls, DisabledAndMovedCollidersAreSeenAtOnce) {
    RaycastHit hit;
    near->getComponent<BoxCollider>()->setEnabled(false);
    ASSERT_TRUE(physics.linecast({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, hit));
    EXPECT_EQ(hit.object, far);
    // Only the transform changes and no frame follows. The face is now at 1 - 0.05 = 0.95, where
    // the line must find it.
    far->transform().setPosition({1.0f, 0.0f, 0.0f});
    ASSERT_TRUE(physics.linecast({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, hit));
    EXPECT_NEAR(hit.distance, 0.95f, 1e-4f);
}

TEST_F(PhysicsFixture, LineFromInsideABallDoesNotHitThatBall) {
    floor();
    Ball b = ball({0.0f, 0.1f, 0.0f});
    box("wall", {0.0f, 0.5f, 3.0f}, {4.0f, 1.0f, 0.2f});
    run(0.5);
    RaycastHit hit;
    // The line starts at the ball's centre and climbs to about y = 0.33 at the wall, well within
    // its height of 0 to 1.
    ASSERT_TRUE(physics.linecast(b.position(), {0.0f, 0.5f, 5.0f}, hit)) << "the camera's line from the ball";
    EXPECT_EQ(hit.object->name(), "wall");
    ASSERT_TRUE(physics.linecast({0.0f, 2.0f, 0.0f}, b.position(), hit));
    EXPECT_EQ(hit.object, b.object) << "from outside the ball is hit";
    // From y = 2 down to the top of the resting ball at 0.2.
    EXPECT_NEAR(hit.distance, 1.8f, 1e-3f);
}

TEST_F(PhysicsFixture, RayHitOnACompoundNamesTheChildCollider) {
    GameObject& body = world.createObject("body");
    // Without gravity the body stays at height 0, so the hit heights below come from the shapes
    // alone.
    body.addComponent<Rigidbody>().useGravity = false;
    GameObject& left = world.createObject("left", &body);
    left.transform().setLocalPosition({-1.0f, 0.0f, 0.0f});
    left.addComponent<SphereCollider>().radius = 0.25f;
    GameObject& right = world.createObject("right", &body);
    right.transform().setLocalPosition({1.0f, 0.0f, 0.0f});
    right.addComponent<CylinderCollider>().radius = 0.25f;
    run(0.1);
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({{1.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, 10.0f, hit));
    // Both shapes belong to one body, so the hit has to be traced back to the child whose shape
    // was struck, not to the parent with the Rigidbody.
    EXPECT_EQ(hit.object, &right);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    ASSERT_TRUE(physics.raycast({{-1.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, 10.0f, hit));
    EXPECT_EQ(hit.object, &left);
    EXPECT_NEAR(hit.point.y, 0.25f, 1e-3f);
}

TEST_F(PhysicsFixture, ColliderOfFindsTheEnabledColliderOfTheObject) {
    Ball b = ball({0.0f, 1.0f, 0.0f});
    GameObject& plain = world.createObject("plain");
    EXPECT_EQ(PhysicsWorld::colliderOf(*b.object), b.collider);
    EXPECT_EQ(PhysicsWorld::colliderOf(plain), nullptr);
    // The component is still attached, so the lookup must check that it is enabled and not just
    // that it exists.
    b.collider->setEnabled(false);
    EXPECT_EQ(PhysicsWorld::colliderOf(*b.object), nullptr);
}

TEST_F(PhysicsFixture, RayFollowsAFallingBall) {
    Ball b = ball({0.0f, 10.0f, 0.0f});
    run(1.0);
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({{0.0f, 20.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, 30.0f, hit));
    // The expected height comes from the ball's own transform plus its radius, so the check does
    // not depend on gravity or drag, only on query and transform agreeing.
    EXPECT_NEAR(hit.point.y, b.position().y + 0.1f, 1e-3f) << "queries see where the last step left the ball";
}

}  // namespace
}  // namespace hoyo::test

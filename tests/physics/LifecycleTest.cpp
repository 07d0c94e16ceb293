/*
 * Covers what happens to physics components when things around them change: the service arriving
 * late or leaving early, objects scaled, reparented, disabled or given unusable data. The first
 * two tests build their own World, because PhysicsRig would register the service before any object
 * exists. The others use the fixture and mostly read the result from where a ball or body ends up.
 * Bad input is checked twice, by the warning it logs and by how the scene behaves afterwards.
 */
#include "PhysicsFixture.h"
#include "platform/engine/Log.h"

namespace hoyo::test {
namespace {

TEST(PhysicsService, ComponentsMadeBeforeTheServiceJoinAtTheFirstStep) {
    PhysicsWorld physics;
    World world(WallClock::Mode::Manual);
    GameObject& ground = world.createObject("ground");
    ground.transform().setPosition({0.0f, -0.5f, 0.0f});
    ground.addComponent<BoxCollider>().size = {10.0f, 1.0f, 10.0f};
    GameObject& ball = world.createObject("ball");
    ball.transform().setPosition({0.0f, 1.0f, 0.0f});
    ball.addComponent<SphereCollider>().radius = 0.1f;
    auto& body = ball.addComponent<Rigidbody>();
    // There is no physics service yet, so the body has to hold this impulse until it joins.
    body.addForce({0.0f, 0.0f, 1.0f}, ForceMode::Impulse);
    // Registered after both objects exist, so the first frame must pick up colliders and bodies
    // that are already there.
    world.addSystem(physics);
    world.setService<PhysicsWorld>(&physics);
    for (int i = 0; i < 120; ++i) world.frame(kFrame);
    EXPECT_NEAR(ball.transform().position().y, 0.1f, 0.01f) << "fell onto the adopted floor";
    EXPECT_GT(ball.transform().position().z, 1.0f) << "the impulse given before joining was kept";
}

TEST(PhysicsService, RemovedServiceLeavesComponentsInert) {
    World world(WallClock::Mode::Manual);
    Rigidbody* body = nullptr;
    {
        // The inner scope ends the physics before the world and its ball. It has to be taken out
        // of the world first, or the later frames would use a destroyed system.
        PhysicsWorld physics;
        world.addSystem(physics);
        world.setService<PhysicsWorld>(&physics);
        GameObject& ball = world.createObject("ball");
        ball.transform().setPosition({0.0f, 10.0f, 0.0f});
        ball.addComponent<SphereCollider>();
        body = &ball.addComponent<Rigidbody>();
        for (int i = 0; i < 30; ++i) world.frame(kFrame);
        world.removeSystem(physics);
        world.setService<PhysicsWorld>(nullptr);
    }
    glm::vec3 falling = body->velocity();
    EXPECT_LT(falling.y, -3.0f) << "the last velocity is kept";
    for (int i = 0; i < 30; ++i) world.frame(kFrame);
    // Toggling the body takes it through its leave and join paths with no service present; neither
    // may touch the old physics or lose the stored velocity.
    body->setEnabled(false);
    body->setEnabled(true);
    EXPECT_EQ(body->velocity(), falling);
}

TEST_F(PhysicsFixture, ObjectScaleAppliesToShapes) {
    GameObject& ground = box("ground", {0.0f, -1.0f, 0.0f}, {10.0f, 1.0f, 10.0f});
    // The box is 1 high and scaled by 2, so it reaches 1 above its centre at y = -1 and its top
    // face lies at 0.
    ground.transform().setLocalScale({1.0f, 2.0f, 1.0f});
    Ball b = ball({0.0f, 1.0f, 0.0f});
    b.object->transform().setLocalScale({3.0f, 3.0f, 3.0f});
    run(2.0);
    EXPECT_NEAR(b.position().y, 0.3f, 0.01f) << "radius 0.1 scaled by 3 on a floor 2 thick";
    RaycastHit hit;
    ASSERT_TRUE(physics.linecast({0.0f, 5.0f, 0.0f}, {0.0f, -5.0f, 0.0f}, hit));
    // The line comes from above and meets the top of the ball: centre 0.3 plus scaled radius 0.3.
    EXPECT_NEAR(hit.point.y, 0.6f, 0.002f);
    // Back at radius 0.1 the ball hangs 0.2 above the floor. It comes to rest at 0.1 only if the
    // physics shape shrank as well.
    b.object->transform().setLocalScale({1.0f, 1.0f, 1.0f});
    run(1.0);
    EXPECT_NEAR(b.position().y, 0.1f, 0.01f) << "a scale change rebuilds the shape";
}

// Two balls on a bar: children without their own Rigidbody move with the parent's body.
struct Dumbbell {
    GameObject* object;
    Rigidbody* body;
    SphereCollider* left;
    SphereCollider* right;
};

// Puts the Rigidbody on the parent and a sphere of radius 0.2 on each of two children, 0.5 to
// either side. The pointers refer to objects owned by the world and are good only while those
// live.
Dumbbell dumbbell(World& world, glm::vec3 position) {
    GameObject& o = world.createObject("dumbbell");
    o.transform().setPosition(position);
    auto& body = o.addComponent<Rigidbody>();
    auto side = [&](const char* name, float x) {
        GameObject& s = world.createObject(name, &o);
        s.transform().setLocalPosition({x, 0.0f, 0.0f});
        auto& c = s.addComponent<SphereCollider>();
        c.radius = 0.2f;
        return &c;
    };
    return {&o, &body, side("left", -0.5f), side("right", 0.5f)};
}

TEST_F(PhysicsFixture, ChildCollidersFormOneBody) {
    floor();
    Dumbbell d = dumbbell(world, {0.0f, 1.0f, 0.0f});
    run(2.0);
    EXPECT_NEAR(d.object->transform().position().y, 0.2f, 0.01f);
    EXPECT_NEAR(d.left->transform().position().x, -0.5f, 0.01f);
    EXPECT_NEAR(d.right->transform().position().x, 0.5f, 0.01f);
    d.body->addForce({0.0f, 0.0f, 2.0f}, ForceMode::Impulse);
    run(0.5);
    EXPECT_NEAR(d.left->transform().position().z, d.right->transform().position().z, 0.02f) << "both sides moved";
    // The impulse went to the parent alone, so a child's movement shows that its collider belongs
    // to that body.
    EXPECT_GT(d.left->transform().position().z, 0.3f);
}

TEST_F(PhysicsFixture, OffCentreCompoundTurnsAboutItsCentreOfMass) {
    GameObject& o = world.createObject("lopsided");
    o.transform().setPosition({0.0f, 5.0f, 0.0f});
    auto& body = o.addComponent<Rigidbody>();
    body.useGravity = false;
    GameObject& s = world.createObject("weight", &o);
    // The only shape sits one unit from the object's origin, so the origin and the centre of mass
    // are different points.
    s.transform().setLocalPosition({1.0f, 0.0f, 0.0f});
    s.addComponent<SphereCollider>().radius = 0.3f;
    run(0.1);
    glm::vec3 weight = s.transform().position();
    body.setAngularVelocity({0.0f, 3.0f, 0.0f});
    run(1.0);
    // Had the body turned about the object's origin, the weight would have swung round it on a
    // circle of radius 1.
    EXPECT_NEAR(glm::distance(s.transform().position(), weight), 0.0f, 1e-3f)
        << "a single shape is its own centre of mass, so spinning leaves it in place";
}

TEST_F(PhysicsFixture, EachColliderOfABodyKeepsItsOwnMaterial) {
    floor(10.0f, {0.5f, 0.0f, 1.0f});
    Dumbbell d = dumbbell(world, {0.0f, 1.5f, 0.0f});
    d.body->freezeRotation = false;
    // The two sides differ only in the third value, 0.9 against 0.0, so a difference in bounce
    // must come from it.
    d.left->material = {0.5f, 0.0f, 0.9f};
    d.right->material = {0.5f, 0.0f, 0.0f};
    float leftHighest = 0.0f, rightHighest = 0.0f;
    // The peaks are tracked only after this fall, otherwise the starting height of 1.5 would be
    // the highest point for both sides.
    run(0.6);
    for (int i = 0; i < 30; ++i) {
        world.frame(kFrame);
        leftHighest = std::max(leftHighest, d.left->transform().position().y);
        rightHighest = std::max(rightHighest, d.right->transform().position().y);
    }
    EXPECT_GT(leftHighest, rightHighest + 0.1f) << "the bouncy side bounced higher";
}

TEST_F(PhysicsFixture, ChildWithItsOwnRigidbodyIsASeparateBody) {
    floor();
    Dumbbell d = dumbbell(world, {0.0f, 1.0f, 0.0f});
    d.right->gameObject().addComponent<Rigidbody>();
    run(0.5);
    // Detached before the shot, so the parent's transform cannot carry it along and any movement
    // would have to come from physics.
    d.right->gameObject().setParent(nullptr);
    d.body->addForce({0.0f, 0.0f, 3.0f}, ForceMode::Impulse);
    run(1.0);
    EXPECT_GT(d.left->transform().position().z, 0.5f);
    EXPECT_NEAR(d.right->transform().position().z, 0.0f, 0.05f) << "the impulse did not carry the separate body";
}

TEST_F(PhysicsFixture, DeactivatedObjectLeavesAndReturns) {
    Ball b = ball({0.0f, 0.0f, 0.0f});
    b.body->useGravity = false;
    RaycastHit hit;
    // No frame runs in this test, so the queries must notice each change of state by themselves.
    // The line passes straight through the ball at the origin.
    ASSERT_TRUE(physics.linecast({0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit));
    b.object->setActive(false);
    EXPECT_FALSE(physics.linecast({0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit));
    b.object->setActive(true);
    EXPECT_TRUE(physics.linecast({0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit));
    b.collider->setEnabled(false);
    EXPECT_FALSE(physics.linecast({0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit));
}

TEST_F(PhysicsFixture, DisabledRigidbodyLeavesItsCollidersStatic) {
    Ball b = ball({0.0f, 2.0f, 0.0f});
    b.body->setEnabled(false);
    run(1.0);
    // There is no floor below, so an unchanged height means that the ball was not simulated at
    // all. Exact equality holds because nothing may write to its position.
    EXPECT_EQ(b.position().y, 2.0f);
    b.body->setEnabled(true);
    run(0.5);
    EXPECT_LT(b.position().y, 1.5f);
}

// One faulty mesh, the text expected in the log, and whether enough of it is left to hold up the
// ball.
struct BadMesh {
    const char* name;
    std::vector<glm::vec3> positions;
    std::vector<std::uint32_t> indices;
    const char* warning;
    bool floorRemains;
};

inline void PrintTo(const BadMesh& c, std::ostream* out) { *out << c.name; }

class BadMeshes : public PhysicsFixture, public ::testing::WithParamInterface<BadMesh> {};

TEST_P(BadMeshes, AreReportedAndTheirGoodTrianglesKept) {
    const BadMesh& c = GetParam();
    auto mesh = std::make_shared<MeshData>();
    mesh->positions = c.positions;
    mesh->indices = c.indices;
    // Capturing starts before the collider is added, so a warning is caught whether it comes then
    // or at the first step.
    LogCapture log;
    GameObject& ground = world.createObject("ground");
    ground.addComponent<MeshCollider>().mesh = mesh;
    Ball b = ball({-1.0f, 0.5f, -1.0f});  // over the first triangle
    run(1.0);
    EXPECT_TRUE(log.contains(c.warning)) << "log lacks: " << c.warning;
    if (c.floorRemains)
        EXPECT_NEAR(b.position().y, 0.1f, 0.01f);
    else
        EXPECT_LT(b.position().y, -0.5f);
}

// Corners of a 10 x 10 square at height 0. Triangle 0, 1, 2 covers the half where x + z is at most
// 0, and 2, 1, 3 the other half.
const std::vector<glm::vec3> kQuad{{-5, 0, -5}, {-5, 0, 5}, {5, 0, -5}, {5, 0, 5}};

// The first three cases keep triangle 0, 1, 2 under the ball and spoil only what follows: index 99
// with four vertices, two indices left over after two full triangles, or a triangle with one
// corner three times. The last two leave no triangle, so the ball falls through.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMeshes,
    ::testing::Values(BadMesh{"index_out_of_range", kQuad, {0, 1, 2, 2, 1, 99}, "1 triangles skipped", true},
                      BadMesh{"trailing_indices", kQuad, {0, 1, 2, 2, 1, 3, 0, 1}, "2 trailing indices ignored", true},
                      BadMesh{"degenerate", kQuad, {0, 1, 2, 0, 0, 0}, "1 triangles skipped", true},
                      BadMesh{"nothing_usable", kQuad, {0, 0, 1}, "mesh collider without usable triangles", false},
                      BadMesh{"empty", {}, {}, "mesh collider without usable triangles", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, MeshOnAMovingBodyIsLeftOutWithAWarning) {
    LogCapture log;
    GameObject& o = world.createObject("rock");
    o.addComponent<MeshCollider>().mesh = boxMesh({1.0f, 1.0f, 1.0f});
    o.addComponent<Rigidbody>();
    run(0.2);
    EXPECT_TRUE(log.contains("rock: a mesh collider cannot move with a non-kinematic Rigidbody"));
    // Dropping the mesh must not drop the body: it goes on falling without a shape.
    EXPECT_LT(o.transform().position().y, -0.05f) << "the body still falls";
}

TEST_F(PhysicsFixture, NonPositiveMassIsReplacedWithAWarning) {
    LogCapture log;
    // The last argument is the mass, zero here; dividing an impulse or force by it would give no
    // finite result.
    Ball b = ball({0.0f, 1.0f, 0.0f}, 0.1f, 0.0f);
    run(0.2);
    EXPECT_TRUE(log.contains("Rigidbody mass 0 is not positive"));
    // The ball must still fall, so the replacement mass may not turn it into a static body.
    EXPECT_LT(b.position().y, 0.95f) << "still a moving body";
}

}  // namespace
}  // namespace hoyo::test

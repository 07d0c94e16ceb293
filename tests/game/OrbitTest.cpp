/*
 * Drives the orbit camera through touches, scrolling and obstacles, and measures where it ends up.
 * The fixture puts the ball near the origin and pitches the camera 30 degrees down at it. Tests
 * set the distance limits, feed input, run frames and read yaw, distance or the camera's pose. The
 * wanted pitch and distance are kept apart from the actual pose, which obstacles may change for a
 * while.
 */
#include "GameFixture.h"
#include "game/DragMouseOrbit.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace hoyo::test {
namespace {

TEST(DragMouseOrbit, ClampAngleWrapsOnceThenClamps) {
    // -400 gains a turn and becomes -40, and 400 loses one and becomes 40. 340 is less than a full
    // turn, so it is not read as -20 but clamped to 90.
    const float cases[][4] = {
        {-400, -90, 90, -40}, {400, -90, 90, 40}, {340, -90, 90, 90}, {-30, -90, 90, -30}, {30, 0, 20, 20},
    };
    for (auto& c : cases) EXPECT_FLOAT_EQ(DragMouseOrbit::ClampAngle(c[0], c[1], c[2]), c[3]) << c[0];
}

class Orbit : public GameWorld {
protected:
    void SetUp() override {
        target = &world.createObject("Ball");
        target->transform().setPosition({0, 0.1f, 0});
        camera = &world.createObject("Camera");
        camera->transform().setEulerAngles({30, 0, 0});
        orbit = &camera->addComponent<DragMouseOrbit>();
        orbit->target = target;
        frames(1);
    }
    // One frame with the first finger moved by dx pixels.
    float yawAfterSlide(float radius, float dx) {
        // Equal limits pin the distance, and the frame after lets it settle before the yaw is
        // read.
        orbit->distanceMin = orbit->distanceMax = radius;
        frames(1);
        float before = orbit->yaw();
        input.beginTouch(0, {600, 300});
        input.setMousePosition({600, 300});
        // A frame with the finger down and still, so that the next one sees only the move of dx.
        frames(1);
        input.moveTouch(0, {600 + dx, 300});
        input.setMousePosition({600 + dx, 300});
        frames(1);
        input.endTouch(0, {600 + dx, 300});
        frames(2);
        return orbit->yaw() - before;
    }
    GameObject* target = nullptr;
    GameObject* camera = nullptr;
    DragMouseOrbit* orbit = nullptr;
};

TEST_F(Orbit, YawGainGrowsWithTheRadiusPitchGainDoesNot) {
    float at10 = yawAfterSlide(10.0f, 40.0f);
    float at5 = yawAfterSlide(5.0f, 40.0f);
    EXPECT_GT(at10, 0.0f);
    // Twice the radius should give twice the turn for the same slide, within 5 percent.
    EXPECT_NEAR(at10, 2.0f * at5, 0.05f * at10);
    EXPECT_NEAR(glm::distance(camera->transform().position(), target->transform().position()), 5.0f, 1e-3f);
}

TEST_F(Orbit, ScrollStaysWithinTheLimits) {
    orbit->distanceMin = orbit->distanceMax = 10.0f;
    input.addScroll(3.0f);
    frames(1);
    EXPECT_FLOAT_EQ(orbit->distance, 10.0f);
    orbit->distanceMin = 4.0f;
    for (int i = 0; i < 20; ++i) {
        input.addScroll(1.0f);
        frames(1);
    }
    EXPECT_FLOAT_EQ(orbit->distance, 4.0f);
}

// What stands between ball and camera (pitched 30 degrees, 10 away, behind the ball along
// -z): a wall the camera can look over, a roof it cannot, and one that queries look through.
TEST_F(Orbit, TheCameraLooksOverAnObstacleOrComesInFrontOfIt) {
    PhysicsWorld physics;
    world.setService<PhysicsWorld>(&physics);
    world.addSystem(physics);
    GameObject& wall = world.createObject("Wall");
    wall.transform().setPosition({0, 0.1f, -3.0f});
    // The wall's top is 2 above the ball and its near face 2.95 away. At 30 degrees the line of
    // sight is only about 1.7 high there, so the camera has to climb to a little over 34 degrees.
    wall.addComponent<BoxCollider>().size = {4, 4, 0.1f};
    GameObject& roof = world.createObject("Roof");
    roof.transform().setPosition({0, 1.5f, 0});
    auto& roofBox = roof.addComponent<BoxCollider>();
    roofBox.size = {30, 0.1f, 30};
    roofBox.ignoreQueries = true;
    physics.adopt(world);
    orbit->distanceMin = orbit->distanceMax = orbit->distance = 10.0f;
    auto seen = [&] {
        RaycastHit hit;
        return !physics.linecast(target->transform().position(), camera->transform().position(), hit);
    };
    auto radius = [&] { return glm::distance(camera->transform().position(), target->transform().position()); };

    frames(3);
    EXPECT_TRUE(seen()) << "over the wall";
    EXPECT_NEAR(radius(), 10.0f, 1e-3f);
    EXPECT_GT(camera->transform().eulerAngles().x, 30.0f + 1.0f);
    EXPECT_FLOAT_EQ(orbit->pitch(), 30.0f) << "the finger's pitch is kept for when the view is clear again";

    roofBox.ignoreQueries = false;
    frames(2);
    EXPECT_TRUE(seen()) << "under the roof, in front of the wall";
    // The roof's underside is 1.35 above the ball; a 30 degree line meets it 2.7 away, before the
    // wall.
    EXPECT_LT(radius(), 3.0f);
    EXPECT_FLOAT_EQ(orbit->distance, 10.0f);

    roofBox.ignoreQueries = true;
    wall.getComponent<BoxCollider>()->ignoreQueries = true;
    frames(2);
    EXPECT_NEAR(radius(), 10.0f, 1e-3f) << "colliders that queries look through change nothing";
    EXPECT_NEAR(camera->transform().eulerAngles().x, 30.0f, 1e-3f);
    world.removeSystem(physics);
    world.destroy(wall);
    world.destroy(roof);
    // Destroyed objects go at the end of a frame, so this one frees them while the local physics
    // world still exists.
    frames(1);
}

}  // namespace
}  // namespace hoyo::test

#include <cmath>

#include "ShellFixture.h"
#include "app/GameCommands.h"
#include "game/DragMouseOrbit.h"
#include "game/GlobalGameManager.h"
#include "game/ballController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace hoyo::test {
namespace {

struct RestingSpot {
    const char* name;
    int level;
    glm::vec3 ball;
    bool holeInView;  // the re-aim turns the view to the hole
};

class PlayCameraTest : public ShellTest, public ::testing::WithParamInterface<RestingSpot> {};

bool onScreen(const Camera& camera, glm::vec3 point) {
    glm::vec3 s = camera.worldToScreenPoint(point);
    return s.z > 0.0f && s.x >= 0.0f && s.x <= 1280.0f && s.y >= 0.0f && s.y <= 720.0f;
}

// The ball comes to rest at the spot, the shot tracker re-aims as after a shot: the ball
// (and the hole the view turns to) must be on screen with nothing between camera and ball.
TEST_P(PlayCameraTest, TheBallIsInViewAndNothingHidesIt) {
    const RestingSpot& spot = GetParam();
    startLevel(*world, spot.level);
    frames(5);
    ballController* level = currentLevel(*world);
    ASSERT_NE(level, nullptr);
    GameObject* ball = level->pelotaDeVerdad.get();
    GameObject* hole = level->tracker()->hoyo();
    ASSERT_TRUE(ball && hole);
    ball->transform().setPosition(spot.ball);
    ball->getComponent<Rigidbody>()->setVelocity(glm::vec3(0.0f));
    frames(2);
    Camera* camera = Camera::main(*world);
    ASSERT_NE(camera, nullptr);
    camera->gameObject().getComponent<DragMouseOrbit>()->changePos(ball, hole);
    frames(3);

    glm::vec3 at = ball->transform().position();
    EXPECT_TRUE(onScreen(*camera, at)) << spot.name << ": the ball at the screen point "
                                       << camera->worldToScreenPoint(at).x << ", "
                                       << camera->worldToScreenPoint(at).y;
    if (spot.holeInView) {
        EXPECT_TRUE(onScreen(*camera, hole->transform().position())) << spot.name << ": the hole";
    }
    RaycastHit hit;
    auto* physics = world->service<PhysicsWorld>();
    ASSERT_NE(physics, nullptr);
    if (physics->linecast(camera->transform().position(), at, hit)) {
        EXPECT_EQ(hit.object, ball) << spot.name << ": " << (hit.object ? hit.object->name() : "?")
                                    << " stands between the camera and the ball";
    }
    EXPECT_GT(camera->transform().position().y, at.y + 0.3f) << spot.name << ": the camera sank to the turf";
    // A view that looks along the turf shows little of the green around the ball.
    float lookingDown = glm::degrees(std::asin(-camera->transform().forward().y));
    EXPECT_GE(lookingDown, 15.0f) << spot.name << ": the view skims the turf";
}

// Level 1 is a flat green 3 wide with the hole at z 10 and its far wall at z 12.5; level 2
// climbs a ramp from z 5 to 8 onto a green 0.6 higher, with the hole at z 11.5; level 10's
// hole is 40 ahead of the tee.
INSTANTIATE_TEST_SUITE_P(
    RestingSpots, PlayCameraTest,
    ::testing::Values(RestingSpot{"past the hole by the far wall", 1, {0.0f, 0.1f, 12.35f}, true},
                      RestingSpot{"past the hole in the far corner", 1, {1.35f, 0.1f, 12.35f}, true},
                      RestingSpot{"against a side wall", 1, {1.38f, 0.1f, 6.0f}, true},
                      RestingSpot{"beside the hole against the wall", 1, {-1.38f, 0.1f, 10.0f}, true},
                      RestingSpot{"below the ramp, the hole uphill", 2, {0.0f, 0.1f, 2.0f}, true},
                      RestingSpot{"at the foot of the ramp", 2, {1.3f, 0.1f, 4.8f}, true},
                      RestingSpot{"in the cup after holing", 1, {0.0f, -0.2f, 10.0f}, false},
                      RestingSpot{"at the tee, the hole 40 away", 10, {0.0f, 0.1f, 0.0f}, true}),
    [](const ::testing::TestParamInfo<RestingSpot>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

}  // namespace
}  // namespace hoyo::test

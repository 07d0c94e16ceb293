/*
 * Follows the tracker through one shot. Its managePostShoot() coroutine waits for the ball to
 * move, counts the shot once, waits for rest and, after a pause, sets tiroHecho. The test sets the
 * velocity by hand and steps frames to reach each stage in turn; the rest check is then tested by
 * itself.
 */
#include "GameFixture.h"
#include "game/DragMouseOrbit.h"
#include "game/GlobalGameManager.h"
#include "game/playerController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace hoyo::test {
namespace {

// Counts re-aims, to see when the tracker turns the camera.
TEST_F(GameWorld, PostShotSequenceCountsOnceMovedAndReaimsAtRest) {
    // Level 3 goes with the course object named P3(Clone) below.
    prefs.setInt("nivel", 3);
    GameObject& course = world.createObject("P3(Clone)");
    GameObject& hole = world.createObject("Hoyo",
                                          &world.createObject("mesh_TrackGrassHole_01_Hole", &world.createObject("Final", &course)));
    hole.transform().setPosition({0, 0, 10});
    GameObject& cameraObject = world.createObject("Camera");
    auto& camera = cameraObject.addComponent<Camera>();
    GameObject& ball = world.createObject("Ball");
    auto& body = ball.addComponent<Rigidbody>();
    auto& tracker = ball.addComponent<GlobalGameManager>();
    tracker.pelota = ball;
    tracker.rbBola = body;
    tracker.cam = camera;
    auto& shooter = ball.addComponent<playerController>();
    frames(1);
    EXPECT_EQ(tracker.hoyo(), &hole) << "found under P3(Clone) by its path";
    EXPECT_TRUE(tracker.bolaquieta);

    shooter.startCoroutine(tracker.managePostShoot());
    frames(3);
    EXPECT_EQ(tracker.tirosHechos, 0) << "not counted before the ball moves";
    body.setVelocity({0, 0, 1e-5f});  // squared speed 1e-10: still moving
    frames(1);
    EXPECT_EQ(tracker.tirosHechos, 1);
    EXPECT_FALSE(tracker.bolaquieta);
    EXPECT_FALSE(playerController::canShoot);
    frames(5);
    EXPECT_FALSE(tracker.tiroHecho);
    body.setVelocity(glm::vec3(0.0f));
    frames(1);
    EXPECT_TRUE(tracker.bolaquieta);
    // The next shot is allowed as soon as the ball rests, while tiroHecho still waits for the
    // pause.
    EXPECT_TRUE(playerController::canShoot);
    EXPECT_FALSE(tracker.tiroHecho);
    // The frame of rest and these 59 are not enough; two more pass the one-second mark.
    frames(59);
    EXPECT_FALSE(tracker.tiroHecho) << "settles for a second";
    frames(2);
    EXPECT_TRUE(tracker.tiroHecho);
    EXPECT_EQ(tracker.tirosHechos, 1);
}

TEST(GlobalGameManager, RestIsASquaredSpeedBelowTheEnginesTolerance) {
    EXPECT_TRUE(GlobalGameManager::isAtRest({0, 0, 0}));
    // 9e-6 squared is 8.1e-11, which counts as rest, while 1e-5 squared is about 1e-10 and does
    // not.
    EXPECT_TRUE(GlobalGameManager::isAtRest({0, 0, 9e-6f}));
    EXPECT_FALSE(GlobalGameManager::isAtRest({0, 0, 1e-5f}));
    EXPECT_FALSE(GlobalGameManager::isAtRest({1e-5f, 1e-6f, 0}));
}

}  // namespace
}  // namespace hoyo::test

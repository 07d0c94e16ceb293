#include <string>

#include <gtest/gtest.h>

#include "CourseWorld.h"
#include "courses/CourseGeometry.h"

namespace hoyo {
namespace {

std::string withObstacle(const std::string& obstacle) {
    return R"({"level": 1, "spawn": [0, 0, 0], "hole": [0, 0, 11],
               "pieces": [{"type": "flat", "from": [-2.5, -1.5], "to": [2.5, 12.5]}],
               "obstacles": [)" +
           obstacle + "]}";
}

// The ball rolling along +z at `speed` from (x, z).
Rigidbody& rollBall(test::CourseWorld& w, float x, float z, float speed) {
    Rigidbody& ball = w.ball({x, CourseBuilder::kBallRadius, z});
    ball.setVelocity({0.0f, 0.0f, speed});
    ball.setAngularVelocity({speed / CourseBuilder::kBallRadius, 0.0f, 0.0f});
    return ball;
}

// The fastest the ball goes back (along -z) within two seconds of being rolled at the
// obstacle.
float speedBack(const std::string& obstacle) {
    test::CourseWorld w;
    w.build(withObstacle(obstacle));
    Rigidbody& ball = rollBall(w, 0.0f, 1.0f, 8.0f);
    float back = 0.0f;
    for (int i = 0; i < 100; ++i) {
        w.steps(1);
        back = std::max(back, -ball.velocity().z);
    }
    return back;
}

TEST(Obstacles, ABumperReturnsMoreSpeedThanAWallAndBounceSetsTheReturn) {
    const float wall = speedBack(R"({"shape": "cylinder", "at": [0, 0, 3], "size": [0.6, 0.3, 0.6]})");
    const float bumper = speedBack(R"({"shape": "bumper", "at": [0, 0, 3], "size": [0.6, 0.3, 0.6]})");
    const float dead = speedBack(R"({"shape": "cylinder", "at": [0, 0, 3], "size": [0.6, 0.3, 0.6], "bounce": 0})");
    const float lively = speedBack(R"({"shape": "box", "at": [0, 0, 3], "size": [0.6, 0.3, 0.6], "bounce": 1.5})");
    const float box = speedBack(R"({"shape": "box", "at": [0, 0, 3], "size": [0.6, 0.3, 0.6]})");
    EXPECT_GT(wall, 0.5f) << "a wall bounces the ball back";
    EXPECT_GT(bumper, wall * 1.2f) << "bumper " << bumper << " against wall " << wall;
    EXPECT_LT(dead, wall * 0.5f) << "no bounce " << dead << " against " << wall;
    EXPECT_GT(lively, box * 1.5f) << "bounce 1.5 " << lively << " against the default " << box;
}

// A ball rolls straight through a tunnel, under its roof without touching it; from the
// side, its wall turns the ball back.
TEST(Obstacles, ATunnelLetsABallThroughUnderItsRoof) {
    test::CourseWorld w;
    w.build(withObstacle(R"({"shape": "tunnel", "at": [0, 0, 3], "size": [0.5, 0.3, 2], "colour": "wood"})"));
    GameObject* tunnel = w.root->find("Obstacle 1");
    ASSERT_NE(tunnel, nullptr);
    ASSERT_NE(tunnel->find("Roof"), nullptr);
    EXPECT_NEAR(tunnel->find("Roof")->transform().position().y, 0.35f, 1e-4f) << "the roof above the inside";
    Rigidbody& ball = rollBall(w, 0.0f, 1.0f, 12.0f);
    float highest = 0.0f, widest = 0.0f;
    for (int i = 0; i < 150; ++i) {
        w.steps(1);
        highest = std::max(highest, w.ballAt().y);
        widest = std::max(widest, std::abs(w.ballAt().x));
    }
    EXPECT_GT(w.ballAt().z, 4.5f) << "out of the far end";
    EXPECT_LT(highest, CourseBuilder::kBallRadius + 0.01f) << "it rolled, never lifted";
    EXPECT_LT(widest, 0.01f) << "nothing deflected it";
    EXPECT_GT(ball.transform().position().z, 4.5f);

    test::CourseWorld side;
    side.build(withObstacle(R"({"shape": "tunnel", "at": [0, 0, 3], "size": [0.5, 0.3, 2], "yaw": 90})"));
    rollBall(side, 0.0f, 1.0f, 8.0f);
    side.steps(150);
    EXPECT_LT(side.ballAt().z, 1.9f) << "turned back by the side wall across its way";
}

// A curved wall around the far side of a circle turns back a ball rolled into it; its mesh
// lies on the circle's ring and faces out of the wall.
TEST(Obstacles, AnArcIsACurvedWallThatTurnsTheBallBack) {
    std::string arc =
        R"({"shape": "arc", "centre": [0, 3.5], "r": 1.5, "a0": 270, "a1": 450, "height": 0.3, "thickness": 0.2})";
    test::CourseWorld w;
    w.build(withObstacle(arc));
    rollBall(w, 0.0f, 1.0f, 14.0f);
    float farthest = 0.0f;
    for (int i = 0; i < 150; ++i) {
        w.steps(1);
        farthest = std::max(farthest, w.ballAt().z);
    }
    EXPECT_LT(farthest, 4.8f + 0.01f) << "stopped at the inner face (r - thickness / 2 - ball)";
    EXPECT_GT(farthest, 4.6f);
    EXPECT_LT(w.ballAt().z, 4.5f) << "and turned back";

    const CourseObstacle& o = w.course->obstacles[0];
    MeshData m = CourseGeometry::arcWall(o);
    ASSERT_FALSE(m.indices.empty());
    for (const glm::vec3& p : m.positions) {
        float r = glm::distance(glm::vec2(p.x, p.z), o.centre);
        EXPECT_TRUE(std::abs(r - 1.4f) < 1e-4f || std::abs(r - 1.6f) < 1e-4f) << r;
        EXPECT_TRUE(std::abs(p.y) < 1e-5f || std::abs(p.y - 0.3f) < 1e-5f) << p.y;
        EXPECT_GE(p.z, 3.5f - 1e-4f) << "only the half towards +z";
    }
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        glm::vec3 n = glm::cross(b - a, c - a), mid = (a + b + c) / 3.0f;
        // Out of the wall: away from the ring's middle line, up, down, or off an end (the
        // two ends face away from the arc's middle, here at +z).
        glm::vec2 radial = glm::normalize(glm::vec2(mid.x, mid.z) - o.centre);
        glm::vec3 ring(o.centre.x + radial.x * 1.5f, 0.15f, o.centre.y + radial.y * 1.5f);
        bool end = std::abs(mid.z - o.centre.y) < 1e-3f && std::abs(n.y) < 1e-6f;
        if (end)
            EXPECT_LT(n.z, 0.0f) << mid.x << "," << mid.y << "," << mid.z;
        else
            EXPECT_GT(glm::dot(n, mid - ring), 0.0f) << mid.x << "," << mid.y << "," << mid.z;
    }
}

}  // namespace
}  // namespace hoyo

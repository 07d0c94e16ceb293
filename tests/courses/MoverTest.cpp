#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "CourseWorld.h"
#include "courses/CourseFile.h"
#include "courses/MoverMotion.h"
#include "scenes/MovingObstacle.h"

namespace hoyo {
namespace {

CourseMover mover(CourseMover::Kind kind, float period, float phase = 0.0f) {
    CourseMover m;
    m.kind = kind;
    m.position = {1.0f, 0.8f, 2.0f};
    m.size = {2.0f, 0.4f, 0.2f};
    m.period = period;
    m.phase = phase;
    m.travel = {2.0f, -1.0f};
    m.length = 1.0f;
    m.swing = 30.0f;
    return m;
}

// Where each kind is at a time: a body point's place after the pose.
TEST(MoverMotion, PoseIsAFunctionOfTheTimeAlone) {
    using K = CourseMover::Kind;
    struct Case {
        K kind;
        float period, phase, yaw;
        double t;
        glm::vec3 local;     // a point of the body, in its own frame
        glm::vec3 expected;  // where it is then
    };
    const float half = std::sqrt(0.75f);
    const Case cases[] = {
        // A spinner's bar end turns from +z to +x in a quarter period; the bar's centre
        // stands on the floor (0.5 here).
        {K::Spinner, 4, 0, 0, 0.0, {0, 0, 1}, {1, 0.7f, 3}},
        {K::Spinner, 4, 0, 0, 1.0, {0, 0, 1}, {2, 0.7f, 2}},
        {K::Spinner, -4, 0, 0, 1.0, {0, 0, 1}, {0, 0.7f, 2}},
        {K::Spinner, 4, 0.5f, 0, 0.0, {0, 0, 1}, {1, 0.7f, 1}},
        {K::Spinner, 4, 0, 90, 4.0, {0, 0, 1}, {2, 0.7f, 2}},
        // A slider is at `at` at the start, half way at a quarter, at the far end at half.
        {K::Slider, 2, 0, 0, 0.0, {0, 0, 0}, {1, 0.7f, 2}},
        {K::Slider, 2, 0, 0, 0.5, {0, 0, 0}, {2, 0.7f, 1.5f}},
        {K::Slider, 2, 0, 0, 1.0, {0, 0, 0}, {3, 0.7f, 1}},
        {K::Slider, 2, 0, 0, 2.0, {0, 0, 0}, {1, 0.7f, 2}},
        {K::Slider, 2, 0.5f, 0, 0.0, {0, 0, 0}, {3, 0.7f, 1}},
        // A windmill's blade turns in the upright plane facing its yaw, about the hub.
        {K::Windmill, 8, 0, 0, 2.0, {0, 1, 0}, {0, 0.8f, 2}},
        {K::Windmill, 8, 0, 90, 2.0, {0, 1, 0}, {1, 0.8f, 3}},
        {K::Windmill, 8, 0, 0, 4.0, {0, 1, 0}, {1, -0.2f, 2}},
        // A pendulum's weight hangs below the pivot and swings its angle each side.
        {K::Pendulum, 4, 0, 0, 0.0, {0, -1, 0}, {1, -0.2f, 2}},
        {K::Pendulum, 4, 0, 0, 1.0, {0, -1, 0}, {1.5f, 0.8f - half, 2}},
        {K::Pendulum, 4, 0, 0, 3.0, {0, -1, 0}, {0.5f, 0.8f - half, 2}},
        {K::Pendulum, 4, 0, 90, 1.0, {0, -1, 0}, {1, 0.8f - half, 1.5f}},
    };
    for (const Case& c : cases) {
        CourseMover m = mover(c.kind, c.period, c.phase);
        m.yaw = c.yaw;
        MoverMotion::Pose p = MoverMotion::poseAt(m, 0.5f, c.t);
        glm::vec3 at = p.position + p.rotation * c.local;
        EXPECT_NEAR(glm::distance(at, c.expected), 0.0f, 1e-4f)
            << static_cast<int>(c.kind) << " period " << c.period << " phase " << c.phase << " yaw " << c.yaw
            << " t " << c.t << ": " << at.x << "," << at.y << "," << at.z;
    }
    // Hours in, a period later is the same place.
    CourseMover m = mover(K::Spinner, 0.7f);
    glm::quat a = MoverMotion::poseAt(m, 0, 36000.0).rotation, b = MoverMotion::poseAt(m, 0, 36000.7).rotation;
    EXPECT_GT(std::abs(glm::dot(a, b)), 0.9999f);
}

const char* kMovers = R"({"level": 1, "spawn": [0, 0, 0], "hole": [0, 0, 11],
  "pieces": [{"type": "flat", "from": [-2, -1.5], "to": [2, 12.5]}],
  "movers": [{"kind": "spinner", "at": [0, 0, 3], "size": [2.4, 0.3, 0.15], "period": 4},
             {"kind": "slider", "at": [-1.4, 0, 5.5], "size": [0.8, 0.3, 0.3], "travel": [2.8, 0], "period": 3},
             {"kind": "windmill", "at": [0, 1.0, 7.5], "size": [0.95, 0.25, 0.08], "period": 6, "blades": 3},
             {"kind": "pendulum", "at": [0, 1.6, 9.3], "size": [0.4, 0.4, 0.4], "length": 1.35, "period": 2.5}]})";

// Every part of every mover, in world space, in a fixed order.
std::vector<glm::vec3> parts(GameObject& root) {
    std::vector<glm::vec3> out;
    for (int k = 1; k <= 4; ++k) {
        GameObject* m = root.find("Mover " + std::to_string(k));
        EXPECT_NE(m, nullptr);
        if (!m) continue;
        for (GameObject* part : m->children()) out.push_back(part->transform().position());
    }
    return out;
}

// The movers' parts are where the time since the course was built says, also when the
// course is built again later in the same world.
TEST(Movers, ARebuiltCourseIsInTheSamePoseAtTheSameTimeSinceItWasBuilt) {
    test::CourseWorld w;
    GameObject& first = w.build(kMovers);
    w.steps(137);
    std::vector<glm::vec3> before = parts(first);
    ASSERT_EQ(before.size(), 1u + 1u + 4u + 2u) << "spinner, slider, three blades and the hub, weight and rod";
    const CourseMover& slider = w.course->movers[1];
    EXPECT_NEAR(glm::distance(first.find("Mover 2")->transform().position(),
                              MoverMotion::poseAt(slider, 0.0f, 137 * 0.02).position),
                0.0f, 1e-5f);
    w.world.destroy(first);
    w.steps(55);
    GameObject& second = w.build(kMovers);
    w.steps(137);
    EXPECT_EQ(parts(second), before);
}

// A slider's block runs into a ball resting in its way: the ball goes the block's way, no
// faster than about twice the block's top speed, and nothing rests stuck on it.
TEST(Movers, ASliderPushesARestingBallAlongItsTravel) {
    test::CourseWorld w;
    w.build(R"({"level": 1, "spawn": [0, 0, 0], "hole": [0, 0, 11],
      "pieces": [{"type": "flat", "from": [-4, -1.5], "to": [4, 12.5]}],
      "movers": [{"kind": "slider", "at": [-2, 0, 5], "size": [0.6, 0.3, 0.6], "travel": [3, 0], "period": 4}]})");
    Rigidbody& ball = w.ball({0.0f, 0.1f, 5.0f});
    const float top = 3.14159f * 3.0f / 4.0f;  // the block's peak speed
    float fastest = 0.0f;
    for (int i = 0; i < 150; ++i) {
        w.steps(1);
        fastest = std::max(fastest, glm::length(ball.velocity()));
    }
    EXPECT_GT(w.ballAt().x, 0.5f) << "pushed along +x";
    EXPECT_NEAR(w.ballAt().z, 5.0f, 0.3f) << "and not sideways";
    EXPECT_LT(fastest, 2.0f * top);
    EXPECT_GT(fastest, 0.5f * top);
    EXPECT_LT(w.ballAt().y, 0.15f) << "on the floor, not on the block";
}

// A ball dropped on top of a slow spinner rides it a little, is pushed off, and comes to
// rest on the floor: a velocity of exactly zero, as the rest test needs.
TEST(Movers, ABallOnTopOfAMoverIsPushedOffAndComesToRest) {
    test::CourseWorld w;
    w.build(R"({"level": 1, "spawn": [0, 0, 0], "hole": [0, 0, 11],
      "pieces": [{"type": "flat", "from": [-4, -1.5], "to": [4, 12.5]}],
      "movers": [{"kind": "spinner", "at": [0, 0, 5], "size": [3, 0.15, 1.2], "period": 20}]})");
    Rigidbody& ball = w.ball({0.8f, 0.3f, 5.0f});
    w.steps(50);
    ASSERT_GT(w.ballAt().y, 0.2f) << "riding on the bar";
    EXPECT_GT(glm::length(ball.velocity()), 0.0f) << "moving with it, so not at rest";
    bool rested = false;
    for (int i = 0; i < 50 * 20 && !rested; ++i) {
        w.steps(1);
        rested = glm::length(ball.velocity()) == 0.0f;
    }
    EXPECT_TRUE(rested);
    EXPECT_LT(w.ballAt().y, 0.15f) << "at rest on the floor, off the bar";
}

}  // namespace
}  // namespace hoyo

#include <string>

#include <gtest/gtest.h>

#include "CourseWorld.h"
#include "courses/CourseGeometry.h"

namespace hoyo {
namespace {

// Two tiers meeting at z = 5: `high` first, the other at 0.
std::string tiers(bool highFirst) {
    const char* near = highFirst ? R"("y": 0.5)" : R"("y": 0)";
    const char* far = highFirst ? R"("y": 0)" : R"("y": 0.5)";
    return std::string(R"({"level": 1, "spawn": [0, )") + (highFirst ? "0.5" : "0") + R"(, 0], "hole": [0, )" +
           (highFirst ? "0" : "0.5") + R"(, 10],
        "pieces": [{"type": "flat", "from": [-2, -1.5], "to": [2, 5], )" + near + R"(},
                   {"type": "flat", "from": [-2, 5], "to": [2, 12], )" + far + R"(}],
        "drops": [{"from": [-2, 4.9], "to": [2, 5.1]}]})";
}

float area(const MeshData& m, glm::vec3 facing, glm::vec3& normalSum) {
    float sum = 0.0f;
    normalSum = glm::vec3(0.0f);
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        glm::vec3 n = glm::cross(b - a, c - a);
        if (glm::length(n) < 1e-9f || glm::dot(glm::normalize(n), facing) < 0.99f) continue;
        glm::vec3 mid = (a + b + c) / 3.0f;
        if (std::abs(mid.z - 5.0f) > 1e-3f || std::abs(mid.x) > 2.0f) continue;  // not the outline walls' ends
        sum += glm::length(n) * 0.5f;
        normalSum += n;
    }
    return sum;
}

// The floor steps down straight at the drop: no slope across the edge cell, and a cliff
// face as tall as the step all along it, facing the low tier.
TEST(Drops, TheFloorStepsDownWithACliffFaceAlongTheDrop) {
    std::string error;
    auto course = CourseFile::parse(tiers(true), "test", error);
    ASSERT_TRUE(course.has_value()) << error;
    CourseGeometry g(*course);
    EXPECT_TRUE(g.problems().empty());
    int high = 0, low = 0;
    for (const glm::vec3& p : g.floor().positions) {
        if (std::abs(p.z - 5.0f) > 1e-4f || std::abs(p.x) > 1.9f) continue;
        if (std::abs(p.y - 0.5f) < 1e-5f) ++high;
        else if (std::abs(p.y) < 1e-5f) ++low;
        else ADD_FAILURE() << "a floor vertex on the edge between the tiers at " << p.y;
    }
    EXPECT_GE(high, 15) << "the high tier's edge";
    EXPECT_GE(low, 15) << "the low tier's edge";
    for (const glm::vec3& p : g.floor().positions)
        if (p.z > 4.8f && p.z < 5.2f && std::abs(p.z - 5.0f) > 1e-4f) {
            EXPECT_NEAR(p.y, p.z < 5.0f ? 0.5f : 0.0f, 1e-5f) << "flat up to the edge at z " << p.z;
        }
    glm::vec3 n;
    EXPECT_NEAR(area(g.walls(), {0, 0, 1}, n), 4.0f * 0.5f, 0.02f) << "a face 4 wide and 0.5 tall facing +z";
    EXPECT_NEAR(area(g.walls(), {0, 0, -1}, n), 0.0f, 1e-4f) << "nothing facing the high tier";

    // Without the drop the same pieces are welded: the edge cell slopes.
    course->drops.clear();
    CourseGeometry welded(*course);
    EXPECT_NEAR(area(welded.walls(), {0, 0, 1}, n), 0.0f, 1e-4f);
}

// Rolled towards the drop on the high tier, the ball rolls off and comes to rest on the
// low one; rolled at the cliff from below, it is turned back.
TEST(Drops, ABallRollsOffTheHighTierAndMeetsTheCliffAsAWallFromBelow) {
    test::CourseWorld down;
    down.build(tiers(true));
    Rigidbody& ball = down.ball({0.0f, 0.5f + CourseBuilder::kBallRadius, 3.5f});
    ball.setVelocity({0, 0, 6});
    ball.setAngularVelocity({6 / CourseBuilder::kBallRadius, 0, 0});
    down.steps(400);
    EXPECT_GT(down.ballAt().z, 5.3f);
    EXPECT_NEAR(down.ballAt().y, CourseBuilder::kBallRadius, 0.01f) << "on the low tier";
    EXPECT_EQ(glm::length(ball.velocity()), 0.0f) << "at rest";

    test::CourseWorld up;
    up.build(tiers(false));
    Rigidbody& other = up.ball({0.0f, CourseBuilder::kBallRadius, 3.0f});
    other.setVelocity({0, 0, 10});
    other.setAngularVelocity({10 / CourseBuilder::kBallRadius, 0, 0});
    float farthest = 0.0f;
    for (int i = 0; i < 200; ++i) {
        up.steps(1);
        farthest = std::max(farthest, up.ballAt().z);
    }
    EXPECT_LT(farthest, 5.0f - CourseBuilder::kBallRadius + 0.02f) << "stopped at the face";
    EXPECT_LT(up.ballAt().z, 4.5f) << "and turned back";
    EXPECT_LT(up.ballAt().y, CourseBuilder::kBallRadius + 0.01f) << "still below";
}

}  // namespace
}  // namespace hoyo

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "CoursePlay.h"
#include "CourseWorld.h"
#include "courses/CourseFile.h"
#include "courses/CourseGeometry.h"

namespace hoyo {
namespace {

std::string strip(const std::string& surfaces) {
    return R"({"level": 1, "spawn": [0, 0, 0], "hole": [0, 0, 70],
               "pieces": [{"type": "flat", "from": [-2, -2], "to": [2, 72]}])" +
           surfaces + "}";
}

TEST(Surfaces, FirstListedWinsAndEachPatchIsDrawnWhereItWins) {
    std::string error;
    auto c = CourseFile::parse(strip(R"(, "surfaces": [{"type": "sand", "from": [-1, 2], "to": [1, 4]},
                                                       {"type": "ice", "from": [-2, 3], "to": [2, 69.8]}])"),
                               "test", error);
    ASSERT_TRUE(c.has_value()) << error;
    EXPECT_EQ(CourseGeometry::surfaceAt(c->surfaces, {0, 3.5f}), 0);
    EXPECT_EQ(CourseGeometry::surfaceAt(c->surfaces, {1.5f, 3.5f}), 1);
    EXPECT_EQ(CourseGeometry::surfaceAt(c->surfaces, {0, 1}), -1);
    CourseGeometry g(*c);
    ASSERT_EQ(g.surfaceMeshes().size(), 2u);
    auto area = [](const MeshData& m) {
        float sum = 0.0f;
        for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], d = m.positions[m.indices[t + 2]];
            sum += glm::length(glm::cross(b - a, d - a)) * 0.5f;
        }
        return sum;
    };
    EXPECT_NEAR(area(g.surfaceMeshes()[0]), 4.0f, 1e-3f);
    // The ice patch less the sand it overlaps and the cup at (0, 70) it reaches over.
    float ice = area(g.surfaceMeshes()[1]);
    EXPECT_LT(ice, 4.0f * 66.8f - 2.0f);
    EXPECT_GT(ice, 4.0f * 66.8f - 2.0f - 0.5f);
    for (const glm::vec3& p : g.surfaceMeshes()[1].positions) {
        EXPECT_NEAR(p.y, CourseGeometry::kSurfaceLift, 1e-5f);
        EXPECT_GE(glm::distance(glm::vec2(p.x, p.z), glm::vec2(0, 70)), CourseGeometry::kCupRadius);
    }
}

// Across a strip of sand the ball loses speed, not height: the floor under the patch's edges
// is the same welded mesh, so nothing lifts it.
TEST(Surfaces, ABallCrossesAPatchSmoothlyAndSlowsOnlyOnIt) {
    auto cross = [](const std::string& surfaces, float& lowest, float& highest) {
        test::CourseWorld w;
        w.build(strip(surfaces));
        Rigidbody& ball = w.ball({0.0f, CourseBuilder::kBallRadius, 0.0f});
        ball.setVelocity({0, 0, 12});
        ball.setAngularVelocity({12 / CourseBuilder::kBallRadius, 0, 0});
        lowest = 1.0f;
        highest = 0.0f;
        while (w.ballAt().z < 2.5f && glm::length(ball.velocity()) > 0.0f) {
            w.steps(1);
            lowest = std::min(lowest, w.ballAt().y);
            highest = std::max(highest, w.ballAt().y);
        }
        return glm::length(ball.velocity());
    };
    float lo = 0, hi = 0;
    const float green = cross("", lo, hi);
    const float sand = cross(R"(, "surfaces": [{"type": "sand", "from": [-2, 1], "to": [2, 1.6]}])", lo, hi);
    EXPECT_GT(sand, 0.0f) << "through the strip";
    EXPECT_LT(sand, green * 0.8f) << "sand " << sand << " against green " << green;
    EXPECT_NEAR(lo, CourseBuilder::kBallRadius, 2e-3f);
    EXPECT_NEAR(hi, CourseBuilder::kBallRadius, 2e-3f) << "no hop at the patch's edges";
}

// A full shot along a long strip, the strip all green or all one surface from just past
// the tee: how far it goes against the same shot on the green.
TEST(Surfaces, AFullShotGoesAQuarterOnSandHalfOnRoughAndFurtherOnIce) {
    test::CoursePlay play("surfaces");
    auto restingZ = [&](const std::string& type) {
        std::string patch = type.empty() ? ""
                                         : R"(, "surfaces": [{"type": ")" + type +
                                               R"(", "from": [-2, 0.5], "to": [2, 72]}])";
        auto state = play.run(strip(patch), "shoot 0 -3\nwait-rest\nstate\n");
        EXPECT_EQ(state["exit"], "0") << state["output"];
        EXPECT_EQ(state["bolaquieta"], "true") << type;
        return test::CoursePlay::ball(state).z;
    };
    float green = restingZ("");
    ASSERT_GT(green, 10.0f);
    struct Case {
        const char* type;
        float lo, hi;  // of the green's distance
    };
    const Case cases[] = {{"sand", 0.2f, 0.3f}, {"rough", 0.45f, 0.6f}, {"ice", 1.35f, 1.65f}};
    for (const Case& c : cases) {
        float z = restingZ(c.type);
        EXPECT_GE(z / green, c.lo) << c.type << " " << z << " against " << green;
        EXPECT_LE(z / green, c.hi) << c.type << " " << z << " against " << green;
    }
    // The same shot replays to the same spot.
    EXPECT_EQ(restingZ("sand"), restingZ("sand"));
}

}  // namespace
}  // namespace hoyo

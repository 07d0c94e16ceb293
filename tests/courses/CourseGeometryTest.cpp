/*
 * Takes course text through the parser to a CourseData, builds the geometry from that and measures
 * the resulting floor, cup and wall meshes by their vertices, edges and normals. Several tests
 * share one straight course, so the heights and counts they expect follow from its numbers. The
 * curve and bump test fills in pieces by hand and calls the static piece functions without
 * building a mesh. The last test puts the files in assets/courses through the same parse and
 * build.
 */
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "courses/CourseFile.h"
#include "courses/CourseGeometry.h"

namespace hoyo {
namespace {

// A refused text fails the test but still returns an empty course, because gtest's ASSERT macros
// can't be used in a function that returns a value.
CourseData parseOrFail(const std::string& text) {
    std::string error;
    auto c = CourseFile::parse(text, "test", error);
    EXPECT_TRUE(c.has_value()) << error;
    return c.value_or(CourseData{});
}

// A fairway 3 wide and 11 long, x from -1.5 to 1.5 and z from -1.5 to 9.5. The ramp climbs from 0
// to 0.5 between z = 4 and 6, so the hole at z = 8 lies on the upper flat and its rim is expected
// at 0.5, although the text gives the hole a y of 0.
const char* kStraight = R"({
  "level": 1, "spawn": [0, 0, 0], "hole": [0, 0, 8],
  "pieces": [ {"type": "flat", "from": [-1.5, -1.5], "to": [1.5, 4]},
              {"type": "ramp", "from": [-1.5, 4], "to": [1.5, 6], "y": 0, "y1": 0.5},
              {"type": "flat", "from": [-1.5, 6], "to": [1.5, 9.5], "y": 0.5} ]
})";

TEST(CourseFile, ErrorsNameTheFileAndTheMember) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"[1,2]", "one JSON object"},
        {R"({"level":1,"spawn":[0,0,0],"hole":[0,0,1]})", "\"pieces\" must list"},
        {R"({"level":1,"spawn":[0,0],"hole":[0,0,1],"pieces":[]})", "\"spawn\" must be an array of 3"},
        {R"({"level":1,"spawn":[0,0,0],"hole":[0,0,1],"pieces":[{"type":"loop","from":[0,0],"to":[1,1]}]})",
         "piece 1: unknown piece type \"loop\""},
        {R"({"level":1,"spawn":[0,0,0],"hole":[0,0,1],"pieces":[{"type":"ramp","from":[0,0],"to":[1,1]}]})",
         "piece 1: \"y1\" is missing"},
        {R"({"level":1,"spawn":[0,0,0],"hole":[0,0,1],"pieces":[{"type":"flat","from":[0,0],"to":[0,1]}]})",
         "no extent"},
        {"{not json", "course test:"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(CourseFile::parse(c.text, "test", error).has_value()) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // rfind with position 0 matches only at the start, so the error must begin with the
        // course's name.
        EXPECT_EQ(error.rfind("course test", 0), 0u) << error;
    }
}

TEST(CourseGeometry, FloorIsOneWeldedSurfaceThatFollowsThePieces) {
    CourseData course = parseOrFail(kStraight);
    CourseGeometry g(course);
    EXPECT_TRUE(g.problems().empty());
    const MeshData& m = g.floor();
    // Stops here on an empty mesh, since the loops below would pass without checking anything.
    ASSERT_FALSE(m.indices.empty());

    // Every top-surface vertex lies on the height of the pieces: the ramp joins both flats.
    for (const glm::vec3& p : m.positions) {
        float r = glm::distance(glm::vec2(p.x, p.z), glm::vec2(0, 8));
        if (r < CourseGeometry::kCupRadius + 1e-3f) continue;  // the cup
        auto h = g.heightAt({p.x, p.z});
        if (h) {
            EXPECT_NEAR(p.y, *h, 1e-4f) << p.x << "," << p.z;
        }
    }
    // Welded: an edge inside the fairway is shared by exactly two triangles, so there are no
    // seams for the ball to bump on. Open edges may only lie on the outline or the cup.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            auto a = m.indices[t + k], b = m.indices[t + (k + 1) % 3];
            // The smaller index goes first, so both directions along an edge share one key:
            // triangles (0,1,2) and (2,1,3) both count towards {1,2}, which ends at 2.
            edges[{std::min(a, b), std::max(a, b)}]++;
        }
    for (auto& [edge, count] : edges) {
        EXPECT_LE(count, 2);
        if (count == 1) {
            glm::vec3 a = m.positions[edge.first], b = m.positions[edge.second];
            glm::vec3 mid = (a + b) * 0.5f;
            // The outline is at x = -1.5 and 1.5 and z = -1.5 and 9.5, each with a margin of 0.13:
            // a midpoint at x = 1.4 is 0.1 away and passes.
            bool onOutline = std::abs(std::abs(mid.x) - 1.5f) < 0.13f || mid.z < -1.37f || mid.z > 9.37f;
            bool atCup = glm::distance(glm::vec2(mid.x, mid.z), glm::vec2(0, 8)) < CourseGeometry::kCupRadius + 0.01f;
            EXPECT_TRUE(onOutline || atCup) << "open edge at " << mid.x << "," << mid.y << "," << mid.z;
        }
    }
    // The surface faces up everywhere except the cup's wall.
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        // Points up when the corners run anticlockwise seen from above: (0,0,0), (0,0,1), (1,0,0)
        // gives (0,1,0). Only the sign of y matters, so it isn't normalized.
        glm::vec3 n = glm::cross(b - a, c - a);
        bool cupWall = std::abs(n.y) < 1e-6f;
        if (!cupWall) {
            EXPECT_GT(n.y, 0.0f);
        }
    }
}

TEST(CourseGeometry, TheCupIsCutAtTheHole) {
    CourseGeometry g(parseOrFail(kStraight));
    int rim = 0, bottom = 0;
    for (const glm::vec3& p : g.cup().positions)
        if (std::abs(p.y - (0.5f - CourseGeometry::kCupDepth)) < 1e-4f) ++bottom;
    for (const glm::vec3& p : g.floor().positions) {
        float r = glm::distance(glm::vec2(p.x, p.z), glm::vec2(0, 8));
        if (std::abs(r - CourseGeometry::kCupRadius) < 1e-4f && std::abs(p.y - 0.5f) < 1e-4f) ++rim;
        // Looks only at the height of the upper flat; lower vertices may lie within the cup's
        // radius.
        if (p.y > 0.49f) {
            EXPECT_FALSE(r < CourseGeometry::kCupRadius - 1e-3f) << "floor inside the cup";
        }
    }
    EXPECT_GE(rim, 32);
    EXPECT_GE(bottom, 32);
}

TEST(CourseGeometry, WallsFollowTheOutlineInStraightRuns) {
    CourseGeometry g(parseOrFail(kStraight));
    // The long sides pass the joins at z = 4 and 6, so a run has to continue from piece to piece
    // to give 4.
    EXPECT_EQ(g.wallRuns().size(), 4u) << "a rectangle has four sides";
    for (const auto& run : g.wallRuns()) {
        float length = glm::distance(glm::vec2(run.from.x, run.from.z), glm::vec2(run.to.x, run.to.z));
        // The short sides are 3 long; 2.9 leaves a little for the corners. Length is taken in x
        // and z, so the ramp's climb adds nothing.
        EXPECT_GT(length, 2.9f);
    }
    EXPECT_FALSE(g.walls().indices.empty());
}

TEST(CourseGeometry, OpenEdgesAndProblems) {
    CourseData course = parseOrFail(kStraight);
    // Covers the end side at z = 9.5 over its whole width, which takes away one run of the four.
    // The long sides reach into the area only from z = 9 and must still count as runs.
    course.openEdges.push_back({{-2, 9}, {2, 10}});
    EXPECT_EQ(CourseGeometry(course).wallRuns().size(), 3u);

    // Only 0.1 from the side at x = 1.5, too close for the cup. The spawn at x = 5 is off the
    // pieces altogether.
    course.hole = {1.4f, 0.5f, 8.0f};
    course.spawn = {5, 0, 0};
    CourseGeometry off(course);
    ASSERT_EQ(off.problems().size(), 2u);
    EXPECT_NE(off.problems()[0].find("hole"), std::string::npos);
    EXPECT_NE(off.problems()[1].find("spawn"), std::string::npos);
}

TEST(CourseGeometry, CurvesAndBumps) {
    CourseData c;
    CoursePiece curve;
    curve.kind = CoursePiece::Kind::Curve;
    curve.centre = {0, 0};
    curve.r0 = 2;
    curve.r1 = 4;
    curve.a0 = 0;
    curve.a1 = 90;
    // On the very end of the quarter turn, which counts as inside. Of the two points refused
    // below, the first has a good radius of 3 but a wrong angle, the second a radius of 1, short
    // of r0.
    EXPECT_TRUE(CourseGeometry::pieceContains(curve, {0, 3}));
    EXPECT_TRUE(CourseGeometry::pieceContains(curve, {3, 0.1f}));
    EXPECT_FALSE(CourseGeometry::pieceContains(curve, {-3, 0}));
    EXPECT_FALSE(CourseGeometry::pieceContains(curve, {0, 1}));
    CoursePiece bump;
    bump.kind = CoursePiece::Kind::Bump;
    bump.min = {0, 0};
    bump.max = {2, 2};
    bump.height = 0.3f;
    EXPECT_NEAR(CourseGeometry::pieceHeight(bump, {1, 0}), 0.0f, 1e-6f);
    // The full height is reached halfway along z, and the bump is down to 0 at both ends, z = 0
    // and z = 2.
    EXPECT_NEAR(CourseGeometry::pieceHeight(bump, {1, 1}), 0.3f, 1e-6f);
    EXPECT_NEAR(CourseGeometry::pieceHeight(bump, {1, 2}), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace hoyo

namespace hoyo {
namespace {

TEST(ShippedCourses, EveryFileParsesAndBuildsCleanly) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(HOYO_SOURCE_DIR) + "/assets/courses")) {
        std::string error;
        auto course = CourseFile::load(entry.path(), error);
        ASSERT_TRUE(course.has_value()) << error;
        // The name has to agree with the level inside: level 3 must be in P3.json.
        EXPECT_EQ(entry.path().filename().string(), "P" + std::to_string(course->level) + ".json");
        CourseGeometry g(*course);
        for (const std::string& p : g.problems()) ADD_FAILURE() << entry.path() << ": " << p;
        ++count;
    }
    // Keeps the test from passing on a folder that is nearly empty.
    EXPECT_GE(count, 5);
}

}  // namespace
}  // namespace hoyo

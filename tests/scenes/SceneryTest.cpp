/*
 * Builds decoration pieces and whole sceneries around a course, then measures the objects that
 * result. The course is built before its scenery, which has to fit itself around the fairway and
 * water it finds in the world. Scattered pieces are told from the rest by names starting with
 * "Decor ". In the flat vectors used here, y stands for the world's z.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "courses/CourseData.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/CourseBuilder.h"
#include "scenes/CourseFootprint.h"
#include "scenes/Decor.h"
#include "scenes/Sceneries.h"

namespace hoyo::test {
namespace {

// Visits the object itself first, then its descendants depth first.
void walk(GameObject& o, const std::function<void(GameObject&)>& visit) {
    visit(o);
    for (GameObject* c : o.children()) walk(*c, visit);
}

struct Drawn {
    int renderers = 0;
    int colliders = 0;
};

Drawn count(GameObject& root) {
    Drawn d;
    walk(root, [&](GameObject& o) {
        auto* r = o.getComponent<MeshRenderer>();
        auto* f = o.getComponent<MeshFilter>();
        // A renderer counts only when it has a mesh with indices, so a piece that would draw
        // nothing doesn't pass.
        if (r && f && f->mesh && !f->mesh->indices.empty()) ++d.renderers;
        if (o.getComponent<Collider>()) ++d.colliders;
    });
    return d;
}

TEST(Decor, EveryKindOfTheCourseFormatIsDrawnWithoutColliders) {
    // The names courses use: a kind missing here would be refused by the course reader.
    const std::vector<std::string> format = {"tree",  "pine", "bush",   "rock",     "flowers",    "reeds",      "lilypads",
                                             "jetty", "boat", "cactus", "dune",     "mesa",       "palm",       "umbrella",
                                             "towel", "sandcastle", "shell", "lighthouse", "windmillhouse", "flag"};
    // The order is compared as well, so a new kind has to take the same place in both lists.
    EXPECT_EQ(decorKinds(), format);
    World world;
    GameObject& parent = world.createObject("Course");
    for (const std::string& kind : decorKinds()) {
        GameObject& piece = buildDecor(world, parent, kind, {3.0f, 0.5f, -2.0f}, 1.5f, 30.0f);
        Drawn d = count(piece);
        EXPECT_GE(d.renderers, 2) << kind;
        EXPECT_EQ(d.colliders, 0) << kind;
        EXPECT_EQ(piece.parent(), &parent) << kind;
        // The piece's origin must land on the given position, whatever the other numbers passed
        // with it do to its parts.
        EXPECT_NEAR(glm::distance(piece.transform().position(), glm::vec3(3.0f, 0.5f, -2.0f)), 0.0f, 1e-4f) << kind;
    }
}

TEST(Decor, AnUnknownKindIsAnEmptyObjectAndAWarning) {
    World world;
    LogCapture log;
    GameObject& piece = buildDecor(world, world.createObject("Course"), "volcano", glm::vec3(0.0f), 1.0f, 0.0f);
    EXPECT_EQ(piece.childCount(), 0);
    EXPECT_TRUE(log.contains("volcano"));
}

// An L of 100 by 40 units, the largest a course may be, with a pond beside it.
CourseData largeCourse() {
    CourseData c;
    c.level = 60;
    c.spawn = {0.0f, 0.0f, 0.0f};
    c.hole = {92.0f, 0.0f, 33.0f};
    // Piece a is a strip of 100 by 6 and b one of 10 by 34 standing on its far end, which together
    // span 100 by 40. The pond lies in the inner corner, 2 units from a's edge.
    CoursePiece a, b;
    a.min = {-3.0f, -3.0f};
    a.max = {97.0f, 3.0f};
    b.min = {87.0f, 3.0f};
    b.max = {97.0f, 37.0f};
    c.pieces = {a, b};
    CourseWater pond;
    pond.min = {40.0f, 5.0f};
    pond.max = {60.0f, 20.0f};
    c.water = {pond};
    return c;
}

// Distance from a point to an upright rectangle, 0 inside or on its edge. For (50, 10) and the
// strip from (-3, -3) to (97, 3), the larger differences are (-47, 7); clamping leaves (0, 7), so
// the distance is 7.
float toRectangle(glm::vec2 p, glm::vec2 lo, glm::vec2 hi) {
    return glm::length(glm::max(glm::max(lo - p, p - hi), glm::vec2(0.0f)));
}

// The play scene's order: the course "P60(Clone)" first, then the scenery of its level.
class SceneryAroundCourse : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        registerSceneries(world);
        course = &world.createObject("P60(Clone)");
        CourseBuilder::build(world, *course, data);
        // This must come after the course is built: the scenery leaves room for the course and
        // matches its water level.
        scenery = world.instantiate("Prefabs/Escenarios/Escenario" + std::to_string(GetParam()));
        ASSERT_NE(scenery, nullptr);
    }

    World world;
    CourseData data = largeCourse();
    GameObject* course = nullptr;
    GameObject* scenery = nullptr;
};

TEST_P(SceneryAroundCourse, KeepsDecorationOffTheFairwayAndOutOfTheCoursesWater) {
    int pieces = 0;
    for (GameObject* child : scenery->children()) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        if (child->name().rfind("Decor ", 0) != 0) continue;
        ++pieces;
        glm::vec3 at = child->transform().position();
        glm::vec2 p(at.x, at.z);
        float nearest = 1e9f;
        // The fairway is the union of its pieces, so the nearest piece decides.
        for (const CoursePiece& piece : data.pieces) nearest = std::min(nearest, toRectangle(p, piece.min, piece.max));
        EXPECT_GE(nearest, 2.5f) << child->name() << " at " << at.x << ", " << at.z;
        EXPECT_GT(toRectangle(p, data.water[0].min, data.water[0].max), 0.0f) << child->name() << " in the pond";
    }
    EXPECT_GE(pieces, 50) << "a scenery this bare would not read as one";
    // The inside of the L is off the fairway: the scatter fills it too.
    bool inCorner = std::any_of(scenery->children().begin(), scenery->children().end(), [](GameObject* c) {
        // The box keeps 3 units away from both strips (6 against 3 in z, 84 against 87 in x), so
        // it lies wholly in the inner corner.
        glm::vec3 at = c->transform().position();
        return c->name().rfind("Decor ", 0) == 0 && at.x > 5.0f && at.x < 84.0f && at.z > 6.0f && at.z < 37.0f;
    });
    EXPECT_TRUE(inCorner);
}

TEST_P(SceneryAroundCourse, GroundReachesPastTheCourseAndStaysUnderItsFloorAndWater) {
    GameObject* ground = scenery->find("Ground");
    ASSERT_NE(ground, nullptr);
    // The vertices are compared with course coordinates as they are, without applying the ground
    // object's transform.
    const MeshData& mesh = *ground->getComponent<MeshFilter>()->mesh;
    // The bounds start inside out so that the first vertex sets both.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : mesh.positions) {
        lo = glm::min(lo, glm::vec2(p.x, p.z));
        hi = glm::max(hi, glm::vec2(p.x, p.z));
        for (const CoursePiece& piece : data.pieces)
            if (toRectangle({p.x, p.z}, piece.min, piece.max) == 0.0f) {
                // Floor and ground would show through each other at nearly equal heights, so a
                // clear gap is asked for at every vertex on or under the fairway.
                EXPECT_LT(p.y, -0.3f) << p.x << ", " << p.z;
            }
        // Nor through the course's own water (the beach's sand would, left alone).
        if (toRectangle({p.x, p.z}, data.water[0].min, data.water[0].max) == 0.0f) {
            EXPECT_LT(p.y, data.water[0].y - 0.2f) << "in the pond at " << p.x << ", " << p.z;
        }
    }
    // The ground has to reach more than 250 units past the course's own bounds, -3 to 97 in x and
    // -3 to 37 in z, on all four sides.
    EXPECT_LT(lo.x, -3.0f - 250.0f);
    EXPECT_LT(lo.y, -3.0f - 250.0f);
    EXPECT_GT(hi.x, 97.0f + 250.0f);
    EXPECT_GT(hi.y, 37.0f + 250.0f);
    EXPECT_EQ(count(*scenery).colliders, 0);
}

TEST_P(SceneryAroundCourse, TheLakeAndTheSeaTakeTheCoursesWaterLevelAndDrawItOnce) {
    GameObject* pond = course->find("Water 1");
    ASSERT_NE(pond, nullptr);
    GameObject* sheet = scenery->find("Water");
    // Only sceneries 2 and 4 bring a water sheet of their own; the other two must have none.
    bool hasSheet = GetParam() == 2 || GetParam() == 4;
    ASSERT_EQ(sheet != nullptr, hasSheet);
    // Where the sheet lies at the pond's level, the pond's renderer is switched off so that the
    // same surface isn't drawn twice. The pond object itself stays.
    EXPECT_EQ(pond->getComponent<MeshRenderer>()->enabled(), !hasSheet);
    if (hasSheet) {
        EXPECT_NEAR(sheet->transform().position().y, data.water[0].y, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(FourSceneries, SceneryAroundCourse, ::testing::Values(1, 2, 3, 4));

// A short straight hole, where the scatter crowds close to the tee.
TEST(SceneryAroundTee, NothingTallStandsWithinEightUnitsOfTheSpawn) {
    CourseData data;
    data.level = 1;
    data.hole = {0.0f, 0.0f, 11.0f};
    CoursePiece p;
    // A strip 3 wide and 14.5 long, with the hole at z = 11, so pieces allowed near the fairway
    // can also come near the tee.
    p.min = {-1.5f, -1.5f};
    p.max = {1.5f, 13.0f};
    data.pieces = {p};
    // These kinds may stand close to the tee; any kind not listed counts as tall.
    const std::vector<std::string> low = {"flowers", "bush", "rock", "lilypads", "jetty", "boat", "towel", "shell"};
    int tall = 0;
    for (int scenery = 1; scenery <= 4; ++scenery) {
        // A fresh world each time keeps one scenery and its course from affecting the next.
        World world;
        registerSceneries(world);
        CourseBuilder::build(world, world.createObject("P1(Clone)"), data);
        GameObject* root = world.instantiate("Prefabs/Escenarios/Escenario" + std::to_string(scenery));
        ASSERT_NE(root, nullptr);
        for (GameObject* child : root->children()) {
            if (child->name().rfind("Decor ", 0) != 0) continue;
            // Dropping the first 6 characters, the length of "Decor ", leaves the kind.
            if (std::find(low.begin(), low.end(), child->name().substr(6)) != low.end()) continue;
            ++tall;
            glm::vec3 at = child->transform().position();
            // Measured over the ground from the origin, with height left out.
            EXPECT_GE(glm::length(glm::vec2(at.x, at.z)), 8.0f) << scenery << ": " << child->name() << " at " << at.x
                                                                 << ", " << at.z;
        }
    }
    // Summed over the four sceneries. Without it the distance check would also pass if nothing
    // tall had been placed.
    EXPECT_GT(tall, 100);
}

TEST(CourseFootprint, MeasuresDistanceFromTheFairwayNotItsRectangle) {
    // An L: points along x = 0..20 at z = 0 and along z = 0..20 at x = 20.
    std::vector<glm::vec3> floor;
    // 0.25 is exact in binary, so t reaches exactly 20, which the comparison of the maximum below
    // relies on.
    for (float t = 0.0f; t <= 20.0f; t += 0.25f) {
        floor.push_back({t, 0.0f, 0.0f});
        floor.push_back({20.0f, 0.0f, t});
    }
    CourseFootprint f(floor, {{{2.0f, 5.0f}, {6.0f, 9.0f}}});
    // (10, 8) lies inside the bounding rectangle, yet is 8 from the arm at z = 0. (30, 30) is
    // nearest to the end at (20, 20), the root of 200 away.
    const struct {
        glm::vec2 p;
        float distance;
    } cases[] = {
        {{10.0f, 0.0f}, 0.0f},    {{20.0f, 10.0f}, 0.0f},  {{10.0f, 8.0f}, 8.0f},  {{5.0f, 15.0f}, 15.0f},
        {{-10.0f, 0.0f}, 10.0f},  {{30.0f, 30.0f}, 14.1f}, {{20.0f, 200.0f}, 180.0f},
    };
    for (const auto& c : cases) {
        float d = f.distance(c.p);
        // Near the fairway never more than the truth, so the scatter's margin holds.
        if (c.distance <= 10.0f) {
            EXPECT_LE(d, c.distance + 0.01f) << c.p.x << ", " << c.p.y;
        }
        // The allowed error grows with distance: 1.8 at a distance of 8, but 19 at 180, where
        // precision matters less.
        EXPECT_NEAR(d, c.distance, 0.1f * c.distance + 1.0f) << c.p.x << ", " << c.p.y;
    }
    EXPECT_TRUE(f.inWater({4.0f, 7.0f}));
    EXPECT_FALSE(f.inWater({4.0f, 10.0f}));
    EXPECT_EQ(f.min(), glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(f.max(), glm::vec2(20.0f, 20.0f));
}

}  // namespace
}  // namespace hoyo::test

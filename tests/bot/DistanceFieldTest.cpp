// The bot's walking distance treats each obstacle shape as the ball meets it: a tunnel's
// inside is open and only its side walls block, an arc blocks along its curve only.
#include <gtest/gtest.h>

#include "DistanceField.h"

namespace hoyo::test {
namespace {

// A straight lane 3 wide from z = -1 to z = 12, the hole near its far end.
CourseData lane() {
    CourseData c;
    c.level = 6;
    c.spawn = {0.0f, 0.0f, 0.0f};
    c.hole = {0.0f, 0.0f, 11.0f};
    CoursePiece p;
    p.min = {-1.5f, -1.0f};
    p.max = {1.5f, 12.0f};
    c.pieces.push_back(p);
    return c;
}

CourseObstacle tunnel(float width) {
    CourseObstacle o;
    o.shape = CourseObstacle::Shape::Tunnel;
    o.position = {0.0f, 0.0f, 5.0f};
    o.size = {width, 0.5f, 3.0f};
    return o;
}

// An arc on the circle of radius 6 around the spawn, crossing the lane at z = 6.
CourseObstacle arc(float a0, float a1) {
    CourseObstacle o;
    o.shape = CourseObstacle::Shape::Arc;
    o.centre = {0.0f, 0.0f};
    o.r = 6.0f;
    o.a0 = a0;
    o.a1 = a1;
    return o;
}

struct Case {
    const char* name;
    std::vector<CourseObstacle> obstacles;
    bool reachable;
    float detour;  // at least this much longer than the straight way (when reachable)
};

class Field : public ::testing::TestWithParam<Case> {};

TEST_P(Field, FromTheSpawn) {
    CourseData course = lane();
    course.obstacles = GetParam().obstacles;
    DistanceField field(course);
    float straight = 11.0f;
    float d = field.at({0.0f, 0.0f});
    if (!GetParam().reachable) {
        EXPECT_GE(d, DistanceField::kOff);
        return;
    }
    ASSERT_LT(d, DistanceField::kOff);
    EXPECT_GE(d, straight + GetParam().detour - 0.3f);
    EXPECT_LT(d, straight + GetParam().detour + 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, Field,
    ::testing::Values(Case{"open_lane", {}, true, 0.0f},
                      // The side walls hug the border walls: the way runs straight through.
                      Case{"tunnel_across_the_lane", {tunnel(2.6f)}, true, 0.0f},
                      // A narrow tunnel in the middle of the lane: the way still runs straight through its inside.
                      Case{"narrow_tunnel", {tunnel(1.0f)}, true, 0.0f},
                      // From -15 to +15 degrees at radius 6 the arc reaches past both borders.
                      Case{"arc_across_the_lane", {arc(345.0f, 375.0f)}, false, 0.0f},
                      // Only the half at x < 0: the way bends round its end at x = 0.
                      Case{"arc_across_half_the_lane", {arc(345.0f, 360.0f)}, true, 0.0f},
                      // The spawn lies inside the arc's circle but off its curve.
                      Case{"spawn_at_the_arc_centre", {arc(90.0f, 180.0f)}, true, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hoyo::test

#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace hoyo {

// A course as read from its file. Positions are world units with y up; areas are given on
// the ground plane as x and z.
struct CoursePiece {
    enum class Kind { Flat, Ramp, Bump, Slope, Curve };
    Kind kind = Kind::Flat;
    glm::vec2 min{0.0f}, max{0.0f};  // rectangle on x/z (Flat, Ramp, Bump, Slope)
    float y = 0.0f;                  // height (Flat, Curve, Bump base, Slope at min)
    // Ramp: height y at the start edge to y1 at the end edge, along axis "x" or "z"
    // (start is min, or max with "reverse"). Bump: a smooth hump of `height` across the axis.
    // Slope: y + gradient.x * (x - min.x) + gradient.y * (z - min.y).
    float y1 = 0.0f;
    char axis = 'z';
    bool reverse = false;
    float height = 0.0f;
    glm::vec2 gradient{0.0f};
    // Curve: a ring sector around centre from radius r0 to r1, between angles a0 and a1
    // (degrees, 0 along +z, 90 along +x).
    glm::vec2 centre{0.0f};
    float r0 = 0.0f, r1 = 0.0f, a0 = 0.0f, a1 = 90.0f;
};

struct CourseObstacle {
    enum class Shape { Box, Cylinder, Bumper, Arc, Tunnel };
    Shape shape = Shape::Box;
    glm::vec3 position{0.0f};  // centre of the base, on the floor (not for Arc)
    // box: x, height, z; cylinder and bumper: diameter, height, diameter; tunnel: the
    // inside's width, height and length
    glm::vec3 size{1.0f};
    float yaw = 0.0f;          // degrees
    std::string colour = "wood";
    // Restitution of its surface; none: the walls' (a bumper's: 1).
    std::optional<float> bounce;
    // Arc: a curved wall along the circle of radius r around centre, from angle a0 to a1
    // (as for curve pieces), standing on height y.
    glm::vec2 centre{0.0f};
    float r = 1.0f, a0 = 0.0f, a1 = 90.0f, y = 0.0f, height = 0.25f, thickness = 0.12f;
};

struct CourseWater {
    glm::vec2 min{0.0f}, max{0.0f};
    float y = -0.3f;  // water surface height
};

// A patch of the fairway with another surface than the green; the first listed wins where
// patches overlap.
struct CourseSurface {
    enum class Type { Sand, Rough, Ice };
    Type type = Type::Sand;
    glm::vec2 min{0.0f}, max{0.0f};
};

// A moving obstacle: a kinematic body whose pose is a function of the game time since the
// course was built alone (MoverMotion), so a scripted run replays exactly.
struct CourseMover {
    enum class Kind { Spinner, Slider, Windmill, Pendulum };
    Kind kind = Kind::Spinner;
    // Spinner and slider: the centre of the base (on the floor where the fairway is);
    // windmill: the hub; pendulum: the pivot.
    glm::vec3 position{0.0f};
    glm::vec3 size{1.0f};  // a bar, a block, a blade (length x, width y, thickness z), a weight
    float yaw = 0.0f;      // degrees; windmill and pendulum turn in the upright plane facing it
    float period = 4.0f;   // seconds; negative turns the other way
    float phase = 0.0f;    // 0 to 1, of a period
    std::string colour = "wood";
    glm::vec2 travel{0.0f};  // slider: from position to position + travel and back
    int blades = 4;          // windmill
    float length = 1.0f;     // pendulum: from the pivot to the weight's centre
    float swing = 45.0f;     // pendulum: degrees each side
};

// Decoration around the fairway, drawn only.
struct CourseDecor {
    std::string kind;           // one of CourseFile::decorKinds()
    glm::vec3 position{0.0f};   // the point it stands on, off the fairway
    float size = 1.0f;          // scale
    float yaw = 0.0f;           // degrees
};

struct CourseData {
    int level = 0;
    std::string name;
    int scenery = 1;  // informational; the level flow picks the scenery by level range
    glm::vec3 spawn{0.0f};
    glm::vec3 hole{0.0f};
    std::vector<CoursePiece> pieces;
    std::vector<CourseObstacle> obstacles;
    std::vector<CourseWater> water;
    std::vector<CourseSurface> surfaces;
    std::vector<CourseMover> movers;
    std::vector<CourseDecor> decor;
    float wallHeight = 0.25f;
    float wallThickness = 0.12f;
    // Floor areas (x/z rectangles) that get no border walls, such as a drop into water.
    std::vector<std::pair<glm::vec2, glm::vec2>> openEdges;
    // Thin rectangles over edges where pieces of different heights meet: the floor steps
    // down there, with a cliff face from the low piece up to the high one.
    std::vector<std::pair<glm::vec2, glm::vec2>> drops;
};

}  // namespace hoyo

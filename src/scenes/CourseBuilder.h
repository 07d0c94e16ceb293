#pragma once

namespace hoyo {

class GameObject;
class World;
struct CourseData;

// Builds a course's objects under the root of its instance: the floor with the cup, the
// walls with their "borde" triggers, obstacles, water with "ocean" triggers, the spawn point
// and the hole object "Final/mesh_TrackGrassHole_01_Hole/Hoyo" with the "hoyo" and
// "areahoyo" triggers.
class CourseBuilder {
public:
    static constexpr float kBallRadius = 0.1f;
    static void build(World& world, GameObject& root, const CourseData& course);
};

}  // namespace hoyo

#pragma once

namespace hoyo {

class CourseFootprint;
class GameObject;
class World;

// The four scenery resources "Prefabs/Escenarios/Escenario1" to "Escenario4": grass, water,
// desert and beach surroundings built around the course being played (the last
// "P<n>(Clone)" in the world), with no colliders of their own. Each also sets the sky, the
// sun and the course's fairway and border colours.
void registerSceneries(World& world);

// Builds scenery 1 to 4 under `root` around a course's footprint: ground (and water)
// reaching past any course, and decoration kept off the fairway.
void buildScenery(World& world, GameObject& root, int index, const CourseFootprint& course);

}  // namespace hoyo

#pragma once

namespace hoyo {

class World;

// The four scenery resources "Prefabs/Escenarios/Escenario1" to "Escenario4": grass, water,
// desert and beach surroundings drawn around the course, with no colliders of their own.
void registerSceneries(World& world);

}  // namespace hoyo

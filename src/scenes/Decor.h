#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace hoyo {

class GameObject;
class World;

// Decoration drawn around courses: trees, rocks, reeds, jetties, cacti, mesas, palms,
// umbrellas, a lighthouse... Each kind is a small tree of objects with renderers and no
// colliders, so decoration never touches the ball.

// Every kind buildDecor draws, in one list so a course reader can check names against it.
const std::vector<std::string>& decorKinds();

// Builds one piece of decoration under `parent`: `at` is the point it stands on (local to
// the parent), `size` scales it (1 is the natural size: a tree about 2.5 units tall) and
// `yawDegrees` turns it about the vertical. An unknown kind gives an empty object and a
// warning line naming the kind.
GameObject& buildDecor(World& world, GameObject& parent, const std::string& kind, glm::vec3 at, float size,
                       float yawDegrees);

}  // namespace hoyo

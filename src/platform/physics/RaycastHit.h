#pragma once

#include <glm/glm.hpp>

namespace hoyo {

class Collider;
class GameObject;

// The nearest surface a ray or line cast met. object is the collider's own object.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    GameObject* object = nullptr;
    Collider* collider = nullptr;
};

}  // namespace hoyo

#pragma once

#include <glm/glm.hpp>

#include "platform/engine/MeshData.h"

namespace hoyo {

// What a collider asks the physics to build, in the collider object's own (unscaled) units.
// Compared field by field to notice edits made after set-up.
struct ColliderShape {
    enum class Kind { Box, Sphere, Cylinder, Mesh };

    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};  // box
    float radius = 0.5f;   // sphere, cylinder
    float height = 1.0f;   // cylinder, along y
    MeshHandle mesh;

    bool operator==(const ColliderShape&) const = default;
};

}  // namespace hoyo

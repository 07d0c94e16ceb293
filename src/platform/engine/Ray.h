/*
 * Computes points along a line from its start and direction.
 */
#pragma once

#include <glm/glm.hpp>

namespace hoyo {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    // A negative distance gives a point behind the origin.
    glm::vec3 getPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace hoyo

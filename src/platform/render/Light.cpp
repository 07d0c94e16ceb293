#include "platform/render/Light.h"

#include "platform/engine/Transform.h"

namespace hoyo {

glm::vec3 Light::direction() const { return glm::normalize(transform().forward()); }

void Light::setDirection(const glm::vec3& d) {
    if (glm::dot(d, d) < 1e-12f) return;
    glm::vec3 forward = glm::normalize(d);
    // Straight down has no yaw to keep; pick +z as the up hint there.
    glm::vec3 upHint = std::abs(forward.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    transform().lookAt(transform().position() + forward, upHint);
}

}  // namespace hoyo

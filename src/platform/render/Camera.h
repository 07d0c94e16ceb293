#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ray.h"

namespace hoyo {

// A perspective camera looking along its object's forward axis (+z). Screen points are in
// pixels with the origin at the bottom left; z is a distance from the camera.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.53f, 0.75f, 0.92f, 1.0f};
    // Distance haze: from fogStart to fogEnd (distances from the camera) meshes fade into
    // the background colour, so far ground meets the sky softly. fogEnd 0: no haze.
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    int depth = 0;  // cameras draw in increasing depth

    // The enabled camera on an active object tagged "MainCamera", else the first enabled
    // camera; null when there is none.
    static Camera* main(World& world);

    float aspect() const;
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;
    // A ray from the point on the near plane under the screen point (x, y).
    Ray screenPointToRay(const glm::vec3& screenPoint) const;
    glm::vec3 screenToWorldPoint(const glm::vec3& screenPoint) const;
    // (x, y) in pixels and z the distance in front of the camera.
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    // How many pixels tall a thing of this size looks at this distance (in metres).
    float pixelsTall(float size, float distance) const;
};

}  // namespace hoyo

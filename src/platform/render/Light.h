#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace hoyo {

// The scene's directional light. It shines along its object's forward axis; the renderer
// uses the first enabled one it finds.
class Light : public Component {
public:
    glm::vec3 color{1.0f, 0.96f, 0.9f};
    float intensity = 1.0f;
    glm::vec3 ambientColor{0.35f, 0.38f, 0.45f};
    bool softShadows = true;  // shadows from a filtered shadow map; false: none

    // The direction the light travels, unit length.
    glm::vec3 direction() const;
    void setDirection(const glm::vec3& direction);
};

}  // namespace hoyo

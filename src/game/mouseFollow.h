#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace hoyo {

// Keeps the pointer helper on the horizontal plane through the ball, under the pointer.
class mouseFollow : public Component {
public:
    Ref<GameObject> bola;

    void start() override;
    void update() override;
    glm::vec3 GetWorldZ() const;
};

}  // namespace hoyo

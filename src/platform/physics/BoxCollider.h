/*
 * Declares a box collider given by its full edge lengths.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace hoyo {

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};

    ColliderShape shape() const override;
};

}  // namespace hoyo

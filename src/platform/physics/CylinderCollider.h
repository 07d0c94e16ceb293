#pragma once

#include "platform/physics/Collider.h"

namespace hoyo {

// Upright along the object's y axis.
class CylinderCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 1.0f;

    ColliderShape shape() const override;
};

}  // namespace hoyo

#pragma once

#include "platform/physics/Collider.h"

namespace hoyo {

// Under a non-uniform scale the sphere takes the largest scale axis.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ColliderShape shape() const override;
};

}  // namespace hoyo

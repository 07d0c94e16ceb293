#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicMaterial.h"

namespace hoyo {

class Rigidbody;

// A collision volume. Colliders on an object with a Rigidbody, or on its children that have
// none of their own, move with that body as one shape; the others are static. A trigger
// has no contact response and reports entering and leaving bodies instead. Fields may be
// changed at any time; the physics picks the change up at its next step or query.
class Collider : public Component {
public:
    bool isTrigger = false;
    // Ray and line casts look through it (it still collides): a cup's lining must not pull
    // the camera into the cup.
    bool ignoreQueries = false;
    PhysicMaterial material;
    glm::vec3 center{0.0f};

    virtual ColliderShape shape() const = 0;

    // The enabled Rigidbody on this object or the nearest ancestor; null for static colliders.
    Rigidbody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace hoyo

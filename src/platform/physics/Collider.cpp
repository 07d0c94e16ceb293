/*
 * Finds the body a collider moves with, and enters or removes the collider in the PhysicsWorld
 * service as it is enabled or disabled.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace hoyo {

Rigidbody* Collider::attachedRigidbody() const {
    // Disabled bodies are passed over, so the search may end at a farther ancestor.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (Rigidbody* body : o->getComponents<Rigidbody>())
            if (body->isActiveAndEnabled()) return body;
    return nullptr;
}

void Collider::onEnable() {
    if (auto* physics = world().service<PhysicsWorld>()) physics->add(*this);
}

void Collider::onDisable() {
    if (auto* physics = world().service<PhysicsWorld>()) physics->remove(*this);
}

}  // namespace hoyo

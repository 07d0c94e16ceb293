/*
 * Passes a component's requests on to its object and that object's world. GameObject::attach sets
 * object_, so most calls here need an attached component.
 */
#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace hoyo {

Transform& Component::transform() const { return object_->transform(); }

World& Component::world() const { return object_->world(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Until awoken_ is set, only the flag changes and no hook is sent from here.
    if (awoken_ && object_->activeInHierarchy()) world().sendEnabled(*this, enabled);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

void Component::startCoroutine(Routine routine) {
    world().routines().start(*this, std::move(routine), world().time().time());
}

void Component::stopAllCoroutines() { world().routines().stopOwnedBy(this); }

}  // namespace hoyo

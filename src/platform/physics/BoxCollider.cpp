/*
 * Copies the box's current fields into a fresh, unscaled shape description.
 */
#include "platform/physics/BoxCollider.h"

namespace hoyo {

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

}  // namespace hoyo

/*
 * Copies the cylinder's current fields into a fresh shape description, with its full height.
 */
#include "platform/physics/CylinderCollider.h"

namespace hoyo {

ColliderShape CylinderCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Cylinder;
    s.center = center;
    s.radius = radius;
    s.height = height;
    return s;
}

}  // namespace hoyo

/*
 * Packs the current center and radius, unscaled, into a ColliderShape on each call.
 */
#include "platform/physics/SphereCollider.h"

namespace hoyo {

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

}  // namespace hoyo

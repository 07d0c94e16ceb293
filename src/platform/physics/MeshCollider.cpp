/*
 * Describes the collider by its mesh handle and centre, without scale.
 */
#include "platform/physics/MeshCollider.h"

namespace hoyo {

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.center = center;
    s.mesh = mesh;
    return s;
}

}  // namespace hoyo

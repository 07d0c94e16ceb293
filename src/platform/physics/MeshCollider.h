#pragma once

#include "platform/engine/MeshData.h"
#include "platform/physics/Collider.h"

namespace hoyo {

// A triangle mesh for static and kinematic geometry (a course floor, walls). Triangles
// of one mesh share edge information, so a ball rolls over their seams without hopping;
// weld a floor into one mesh rather than placing pieces side by side. Not used on a moving
// (non-kinematic) Rigidbody.
class MeshCollider : public Collider {
public:
    MeshHandle mesh;

    ColliderShape shape() const override;
};

}  // namespace hoyo

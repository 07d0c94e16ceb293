#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/MeshData.h"

namespace hoyo {

// The geometry of an object, drawn by its MeshRenderer and usable by mesh colliders.
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(MeshHandle m) : mesh(std::move(m)) {}

    MeshHandle mesh;
};

}  // namespace hoyo

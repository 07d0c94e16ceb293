#pragma once

#include "platform/engine/Component.h"
#include "platform/render/Material.h"

namespace hoyo {

class MeshFilter;

// Draws the object's MeshFilter with a material. Disabling it hides the object without
// touching its colliders or children.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(Material m) : material(std::move(m)) {}

    Material material;

    // The filter on the same object; null when there is none.
    MeshFilter* meshFilter() const;
};

}  // namespace hoyo

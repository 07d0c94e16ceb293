/*
 * Asks the owning object's components on each call and keeps no pointer.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/engine/GameObject.h"
#include "platform/render/MeshFilter.h"

namespace hoyo {

MeshFilter* MeshRenderer::meshFilter() const { return getComponent<MeshFilter>(); }

}  // namespace hoyo

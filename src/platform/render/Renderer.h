#pragma once

#include <filesystem>
#include <memory>

#include <glm/glm.hpp>

#include "platform/engine/System.h"
#include "platform/render/Canvas2D.h"

namespace hoyo {

class CanvasPass;
class MeshPass;

// Draws the world in the draw phase: for each enabled camera by increasing depth, a clear to
// its background and the lit meshes; then the frame's Canvas2D quads, after which the canvas
// is cleared. Needs the GL ES context of a Window to be current when made and when used,
// and must be destroyed before that Window; it never swaps, the app does after the frame.
class Renderer : public System {
public:
    struct FrameStats {
        int cameras = 0;
        int meshes = 0;      // mesh renderers drawn
        int drawCalls = 0;   // shadow, mesh and canvas draws together
        int quads = 0;
        int cachedMeshes = 0;
    };

    // Throws std::runtime_error when there is no current context or a shader fails.
    explicit Renderer(int shadowMapSize = 2048);
    ~Renderer() override;

    void draw(World& world) override;

    // The back buffer as drawn, rows from the top, opaque. Call after the frame, before swap.
    Image capture() const;
    // The same written as a PNG; false and an error line when it can't be written.
    bool saveScreenshot(const std::filesystem::path& png) const;

    const FrameStats& stats() const { return stats_; }

private:
    glm::ivec2 drawableSize(World& world) const;

    std::unique_ptr<MeshPass> meshes_;
    std::unique_ptr<CanvasPass> canvas_;
    glm::ivec2 size_{0, 0};
    FrameStats stats_;
};

}  // namespace hoyo

#pragma once

#include <filesystem>
#include <memory>

#include <glm/glm.hpp>

#include "platform/engine/System.h"
#include "platform/render/Canvas2D.h"

namespace hoyo {

class CanvasPass;
class MeshPass;
class ProgramCache;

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

    // Throws std::runtime_error when there is no current context or a shader fails. With a
    // folder, linked programs are kept there and loaded by later runs (see ProgramCache).
    explicit Renderer(int shadowMapSize = 2048, const std::filesystem::path& programFolder = {});
    ~Renderer() override;

    void draw(World& world) override;

    // The back buffer as drawn, rows from the top, opaque. Call after the frame, before swap.
    Image capture() const;
    // The same written as a PNG; false and an error line when it can't be written.
    bool saveScreenshot(const std::filesystem::path& png) const;

    const FrameStats& stats() const { return stats_; }
    // False when the last draw found a screen of 2D only that had not changed, and drew
    // nothing: the shown frame is still right, so the app need not swap. An idle menu then
    // costs next to nothing on a software renderer.
    bool drewLastFrame() const { return drew_; }
    // The next draw happens whatever changed (before a screenshot).
    void redrawNextFrame() { force_ = true; }

private:
    glm::ivec2 drawableSize(World& world) const;

    std::unique_ptr<ProgramCache> programs_;
    std::unique_ptr<MeshPass> meshes_;
    std::unique_ptr<CanvasPass> canvas_;
    bool unchanged2D(const class Canvas2D& canvas) const;
    void remember2D(const class Canvas2D& canvas);

    glm::ivec2 size_{0, 0};
    FrameStats stats_;
    bool drew_ = true;
    bool force_ = true;
    glm::ivec2 lastSize_{0, 0};
    std::vector<Quad2D> lastQuads_;
    std::vector<std::pair<int, std::uint64_t>> lastVersions_;
};

}  // namespace hoyo

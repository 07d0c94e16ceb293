#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include "platform/render/Canvas2D.h"
#include "platform/render/GpuTexture.h"
#include "platform/render/ShaderProgram.h"

namespace hoyo {

// Draws a frame's Canvas2D quads over the scene, in order, alpha-blended. Neighbouring quads
// with the same texture go in one draw; store pictures are uploaded again when their
// version grows.
class CanvasPass {
public:
    explicit CanvasPass(ProgramCache* programs = nullptr);
    ~CanvasPass();
    CanvasPass(const CanvasPass&) = delete;
    CanvasPass& operator=(const CanvasPass&) = delete;

    void draw(const Canvas2D& canvas, glm::vec2 screen);
    int drawCalls() const { return drawCalls_; }

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct Cached {
        std::unique_ptr<GpuTexture> gpu;
        std::uint64_t version = 0;
    };

    const GpuTexture& textureFor(const TextureStore& store, int id);
    void drawRun(const GpuTexture& texture, GLint first, GLsizei count);

    ShaderProgram program_;
    GpuTexture white_;
    std::map<int, Cached> textures_;
    std::vector<Vertex> vertices_;
    GLuint vao_ = 0, buffer_ = 0;
    int drawCalls_ = 0;
};

}  // namespace hoyo

/*
 * Turns the canvas's quads into one list of triangles in screen pixels, uploads it once a draw,
 * and issues it in runs of equal texture. draw builds the vertices, then asks textureFor for each
 * run's picture, which is created or refreshed just before drawRun binds it. GPU copies stay
 * cached by store id while the pass lives, so later frames reuse them.
 */
#include "platform/render/CanvasPass.h"

#include "platform/render/Shaders.h"

namespace hoyo {
namespace {

Image whitePixel() { return Image{1, 1, {255, 255, 255, 255}}; }

}  // namespace

CanvasPass::CanvasPass(ProgramCache* programs)
    : program_(shaders::kCanvasVertex, shaders::kCanvasFragment, programs), white_(whitePixel(), GpuTexture::Use::Canvas) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    program_.use();
    program_.set("uTexture", 0);
}

CanvasPass::~CanvasPass() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &buffer_);
}

// An id the store doesn't know draws as a plain colour.
const GpuTexture& CanvasPass::textureFor(const TextureStore& store, int id) {
    const Image* image = id != 0 ? store.get(id) : nullptr;
    if (!image) return white_;
    Cached& entry = textures_[id];
    std::uint64_t version = store.version(id);
    // The first use uploads through the constructor; after that only a grown version costs another
    // upload.
    if (!entry.gpu)
        entry.gpu = std::make_unique<GpuTexture>(*image, GpuTexture::Use::Canvas);
    else if (entry.version < version)
        entry.gpu->upload(*image);
    entry.version = version;
    return *entry.gpu;
}

void CanvasPass::draw(const Canvas2D& canvas, glm::vec2 screen) {
    // Reset before the early return, so an empty canvas reports 0 draws rather than the last
    // frame's count.
    drawCalls_ = 0;
    const auto& quads = canvas.quads();
    if (quads.empty()) return;
    vertices_.clear();
    for (const Quad2D& q : quads) {
        Vertex bl{q.min, q.uvMin, q.color}, br{{q.max.x, q.min.y}, {q.uvMax.x, q.uvMin.y}, q.color};
        Vertex tr{q.max, q.uvMax, q.color}, tl{{q.min.x, q.max.y}, {q.uvMin.x, q.uvMax.y}, q.color};
        vertices_.insert(vertices_.end(), {bl, br, tr, bl, tr, tl});
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.75, where the
    // colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    program_.set("uScreen", screen);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    std::size_t start = 0;
    // Runs one step past the end so the last run is drawn too. Textures 3, 3, 0 give two draws:
    // vertices 0 to 11, then 12 to 17.
    for (std::size_t i = 1; i <= quads.size(); ++i) {
        if (i < quads.size() && quads[i].texture == quads[start].texture) continue;
        drawRun(textureFor(canvas.textures(), quads[start].texture), static_cast<GLint>(start * 6), static_cast<GLsizei>((i - start) * 6));
        start = i;
    }
    glBindVertexArray(0);
    // Clearing the depth buffer obeys this mask, so leaving it off would make a later depth clear
    // do nothing.
    glDepthMask(GL_TRUE);
}

void CanvasPass::drawRun(const GpuTexture& texture, GLint first, GLsizei count) {
    texture.bind(GL_TEXTURE0);
    glDrawArrays(GL_TRIANGLES, first, count);
    ++drawCalls_;
}

}  // namespace hoyo

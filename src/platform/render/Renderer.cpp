/*
 * Draws a frame into the default framebuffer: the meshes for each camera, then the 2D canvas on
 * top. A draw fixes the size and camera order, then skips the frame if it holds only 2D quads
 * equal to the remembered ones. Otherwise it remembers or forgets the 2D state, gathers meshes,
 * renders shadows once for all cameras, draws and clears the canvas. Screenshots read back the
 * size and pixels the last draw left, so they need one before them.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <stdexcept>

#include <GLES3/gl3.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/CanvasPass.h"
#include "platform/render/ImageFile.h"
#include "platform/render/MeshPass.h"
#include "platform/render/ProgramCache.h"

namespace hoyo {
namespace {

std::vector<Camera*> camerasByDepth(World& world) {
    std::vector<Camera*> cameras;
    for (Camera* c : world.findObjectsOfType<Camera>())
        if (c->enabled() && !c->destroyed()) cameras.push_back(c);
    // Stable, so cameras of equal depth keep the order in which the world lists them.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cameras;
}

}  // namespace

Renderer::Renderer(int shadowMapSize, const std::filesystem::path& programFolder) {
    if (!glGetString(GL_VERSION)) throw std::runtime_error("the renderer needs a current GL ES context; open a Window first");
    // Made before the passes, which get a plain pointer to it, null without a folder. It is also
    // declared before them, so it is destroyed after them.
    if (!programFolder.empty()) programs_ = std::make_unique<ProgramCache>(programFolder);
    meshes_ = std::make_unique<MeshPass>(shadowMapSize, programs_.get());
    canvas_ = std::make_unique<CanvasPass>(programs_.get());
}

// Defined here because the header only forward-declares the types its unique_ptrs delete.
Renderer::~Renderer() = default;

glm::ivec2 Renderer::drawableSize(World& world) const {
    const Screen* screen = world.service<Screen>();
    // At least 1 by 1, so a window shrunk to nothing still gives a valid size.
    return screen ? glm::ivec2(std::max(screen->width, 1), std::max(screen->height, 1)) : glm::ivec2(1280, 720);
}

namespace {

// Exact comparison, so the slightest move or colour change counts. Textures are compared by id
// only; their contents are covered by the versions.
bool sameQuad(const Quad2D& a, const Quad2D& b) {
    return a.min == b.min && a.max == b.max && a.color == b.color && a.texture == b.texture && a.uvMin == b.uvMin &&
           a.uvMax == b.uvMax;
}

}  // namespace

bool Renderer::unchanged2D(const Canvas2D& canvas) const {
    const auto& quads = canvas.quads();
    // The equal count also keeps the index into lastQuads_ in range below.
    if (size_ != lastSize_ || quads.size() != lastQuads_.size()) return false;
    for (std::size_t i = 0; i < quads.size(); ++i)
        if (!sameQuad(quads[i], lastQuads_[i])) return false;
    // The quads match by now, so the remembered ids are exactly the textures this frame uses.
    for (auto [id, version] : lastVersions_)
        if (canvas.textures().version(id) != version) return false;
    return true;
}

void Renderer::remember2D(const Canvas2D& canvas) {
    lastSize_ = size_;
    lastQuads_ = canvas.quads();
    lastVersions_.clear();
    // Each texture is noted once and id 0 is left out: quads with textures 3, 0, 3, 5 leave
    // versions for 3 and 5.
    for (const Quad2D& q : lastQuads_)
        if (q.texture != 0 &&
            std::none_of(lastVersions_.begin(), lastVersions_.end(), [&](auto& v) { return v.first == q.texture; }))
            lastVersions_.emplace_back(q.texture, canvas.textures().version(q.texture));
}

void Renderer::draw(World& world) {
    size_ = drawableSize(world);
    std::vector<Camera*> cameras = camerasByDepth(world);
    Canvas2D* screen2D = world.service<Canvas2D>();
    if (cameras.empty() && screen2D && !force_ && unchanged2D(*screen2D)) {
        // Cleared on a skipped frame too, or the next frame's quads would be added to these and
        // never compare equal.
        screen2D->clear();
        drew_ = false;
        return;
    }
    drew_ = true;
    force_ = false;
    // A frame with cameras forgets the 2D state. drawableSize never gives 0 by 0, so the next
    // frame of 2D only cannot match and is drawn.
    if (cameras.empty() && screen2D)
        remember2D(*screen2D);
    else
        lastQuads_.clear(), lastSize_ = {0, 0};
    meshes_->gather(world);
    if (!cameras.empty()) meshes_->drawShadows();

    // Bound after the shadows, so the drawing below reaches the window whatever framebuffer they
    // left bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size_.x, size_.y);
    if (cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* camera : cameras) {
        const glm::vec4& bg = camera->backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        // glClear obeys the write masks, so depth and stencil writes are turned on first; a mask
        // left off by earlier drawing would keep old values.
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        meshes_->draw(*camera, world.time().time());
    }

    Canvas2D* canvas = world.service<Canvas2D>();
    // Taken before the canvas is cleared, while its quads can still be counted. The draw calls
    // stay 0 here until the canvas pass has run.
    stats_ = {static_cast<int>(cameras.size()), cameras.empty() ? 0 : meshes_->meshCount(), 0,
              canvas ? static_cast<int>(canvas->quads().size()) : 0, meshes_->cachedMeshes()};
    if (canvas) {
        canvas_->draw(*canvas, glm::vec2(size_));
        canvas->clear();
    }
    stats_.drawCalls = meshes_->drawCalls() + canvas_->drawCalls();
}

Image Renderer::capture() const {
    Image image;
    if (size_.x <= 0 || size_.y <= 0) return image;
    image.width = size_.x;
    image.height = size_.y;
    const std::size_t row = static_cast<std::size_t>(size_.x) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(size_.y));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.pixels.resize(bottomUp.size());
    // GL returns the bottom row first, so row y comes from size_.y - 1 - y: with a height of 3,
    // row 0 is copied from row 2.
    for (int y = 0; y < size_.y; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(size_.y - 1 - y)), row,
                    image.pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    // A screen has no transparency, whatever the framebuffer's alpha channel kept.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

bool Renderer::saveScreenshot(const std::filesystem::path& png) const {
    // The size is 0 until the first draw, and capture would return an empty image.
    if (size_.x <= 0) {
        Log::error(str("Renderer: no frame has been drawn yet; nothing to save to ", png.string()));
        return false;
    }
    std::string error;
    if (!ImageFile::savePng(png, capture(), error)) {
        Log::error(str("Renderer: cannot save the screenshot ", png.string(), ": ", error));
        return false;
    }
    Log::info(str("Renderer: screenshot saved to ", png.string()));
    return true;
}

}  // namespace hoyo

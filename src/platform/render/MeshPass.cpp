#include "platform/render/MeshPass.h"

#include <algorithm>
#include <string>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shaders.h"

namespace hoyo {
namespace {

constexpr GLenum kTextureUnit = GL_TEXTURE0, kShadowUnit = GL_TEXTURE1;

}  // namespace

MeshPass::MeshPass(int shadowMapSize, ProgramCache* programs)
    : programs_(programs), shadowProgram_(shaders::kShadowVertex, shaders::kShadowFragment, programs), shadowMap_(shadowMapSize) {
    glGenBuffers(1, &instanceBuffer_);
    glGenBuffers(1, &cameraBuffer_);
}

ShaderProgram& MeshPass::variant(unsigned bits) {
    Variant& v = variants_[bits];
    if (!v.program) {
        auto define = [&](const char* name, unsigned bit) { return std::string("#define ") + name + (bits & bit ? " 1\n" : " 0\n"); };
        std::string head = "#version 300 es\n" + define("LIT", VLit) + define("SHADOWED", VShadowed) +
                           define("WATER", VWater) + define("TEXTURED", VTextured) + define("FOG", VFog);
        v.program = std::make_unique<ShaderProgram>((head + shaders::kMeshVertex).c_str(),
                                                    (head + shaders::kMeshFragment).c_str(), programs_);
        v.program->use();
        v.program->set("uTexture", 0);
        v.program->set("uShadowMap", 1);
    }
    return *v.program;
}

MeshPass::~MeshPass() {
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &cameraBuffer_);
}

const GpuMesh* MeshPass::meshFor(const MeshHandle& mesh) {
    auto& entry = meshes_[mesh.get()];
    // A freed mesh's address can come back for a new one; the weak pointer tells them apart.
    if (!entry.gpu || entry.source.lock() != mesh) {
        // The stand-in lives as long as the mesh: the mesh's data holds it.
        const GpuMesh* coarser = mesh->coarser ? meshFor(mesh->coarser) : nullptr;
        entry.source = mesh;
        entry.gpu = std::make_unique<GpuMesh>(*mesh, coarser);
        ++meshUploads_;  // a new mesh may take a freed one's address
    }
    return entry.gpu.get();
}

const GpuTexture* MeshPass::textureFor(const std::shared_ptr<const Image>& image) {
    if (!image) return nullptr;
    auto& entry = textures_[image.get()];
    if (!entry.gpu || entry.source.lock() != image) {
        entry.source = image;
        entry.gpu = std::make_unique<GpuTexture>(*image, GpuTexture::Use::Mesh);
    }
    return entry.gpu.get();
}

void MeshPass::forgetExpired() {
    std::erase_if(meshes_, [](const auto& e) { return e.second.source.expired(); });
    std::erase_if(textures_, [](const auto& e) { return e.second.source.expired(); });
}

void MeshPass::readLight(World& world) {
    Light* light = nullptr;
    for (Light* l : world.findObjectsOfType<Light>())
        if (l->enabled()) {
            light = l;
            break;
        }
    // Without a light, lit materials still read as solid shapes; shadows need a real one.
    Light fallback;
    const Light& source = light ? *light : fallback;
    lightDirection_ = light ? light->direction() : glm::normalize(glm::vec3(0.3f, -1.0f, 0.4f));
    lightColor_ = source.color * source.intensity;
    ambient_ = source.ambientColor;
    shadows_ = light && light->softShadows;
}

std::uint8_t MeshPass::flagsOf(const Material& m) {
    return static_cast<std::uint8_t>((m.lit ? Lit : 0) | (m.receiveShadows ? Receive : 0) | (m.castShadows ? Cast : 0) |
                                     (m.water ? Water : 0) | (m.transparent() ? Transparent : 0) |
                                     (m.ground ? Ground : 0) | (m.decal ? Decal : 0));
}

void MeshPass::gather(World& world) {
    drawCalls_ = 0;
    if (++frames_ % 120 == 0) forgetExpired();
    readLight(world);
    items_.clear();
    for (MeshRenderer* r : world.findObjectsOfType<MeshRenderer>()) {
        if (!r->enabled() || r->destroyed()) continue;
        MeshFilter* filter = r->meshFilter();
        if (!filter || !filter->mesh || filter->mesh->positions.empty()) continue;
        glm::mat4 model = r->transform().localToWorldMatrix();
        glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        Instance instance{model, {glm::vec4(normal[0], 0), glm::vec4(normal[1], 0), glm::vec4(normal[2], 0)}, r->material.color};
        items_.push_back({meshFor(filter->mesh), textureFor(r->material.texture), flagsOf(r->material), instance});
    }
    buildRuns();
    fitShadow();
}

void MeshPass::buildRuns() {
    auto key = [](const Item& i) {
        return std::make_tuple(i.flags & Transparent, reinterpret_cast<std::uintptr_t>(i.mesh),
                               reinterpret_cast<std::uintptr_t>(i.texture), i.flags);
    };
    std::sort(items_.begin(), items_.end(), [&](const Item& a, const Item& b) { return key(a) < key(b); });
    runs_.clear();
    instances_.clear();
    itemBounds_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        instances_.push_back(it.instance);
        itemBounds_.push_back(it.mesh->bounds().transformed(it.instance.model));
        Run* last = runs_.empty() ? nullptr : &runs_.back();
        if (last && last->mesh == it.mesh && last->texture == it.texture && last->flags == it.flags)
            ++last->count;
        else
            runs_.push_back({it.mesh, it.texture, it.flags, static_cast<GLsizei>(i), 1, 0.0f});
        runs_.back().size = std::max(runs_.back().size, glm::length(itemBounds_.back().size()));
    }
    // Opaque pieces nearest the play (small ones) first, the scenery's ground after them and
    // water last: the depth test then spares the costly pixels that would be covered.
    drawOrder_.resize(runs_.size());
    for (std::size_t i = 0; i < runs_.size(); ++i) drawOrder_[i] = i;
    // Blended runs and decals keep their order, which their overlaps show.
    auto order = [&](std::size_t i) {
        const Run& r = runs_[i];
        bool kept = r.flags & (Transparent | Decal);
        return std::make_tuple(kept, kept ? 0 : r.flags & Water, kept ? 0.0f : r.size, i);
    };
    std::sort(drawOrder_.begin(), drawOrder_.end(), [&](std::size_t a, std::size_t b) { return order(a) < order(b); });
}

// The light's box: across it, everything that casts; along it, everything drawn, so that a
// receiver behind the casters still compares against them.
void MeshPass::fitShadow() {
    Bounds casters, all;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        all.add(itemBounds_[i]);
        if (items_[i].flags & Cast) casters.add(itemBounds_[i]);
    }
    if (casters.empty()) shadows_ = false;
    if (!shadows_) return;
    glm::vec3 centre = all.center();
    float reach = glm::length(all.size()) + 1.0f;
    glm::vec3 up = std::abs(lightDirection_.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAt(centre - lightDirection_ * reach, centre, up);
    Bounds across = casters.transformed(view), along = all.transformed(view);
    float pad = 0.05f * std::max(across.size().x, across.size().y) + 0.05f;
    glm::mat4 projection = glm::ortho(across.min.x - pad, across.max.x + pad, across.min.y - pad, across.max.y + pad,
                                      -along.max.z - 0.5f, -along.min.z + 0.5f);
    lightViewProjection_ = projection * view;
    // Outside the map's square, or past its far side, the lookup finds full light: a piece
    // wholly there is drawn as well without it, and the lookup is most of a pixel's cost.
    itemShadowed_.assign(items_.size(), 0);
    for (std::size_t i = 0; i < items_.size(); ++i)
        itemShadowed_[i] = (items_[i].flags & Receive) && reachedByShadows(itemBounds_[i]);
}

bool MeshPass::reachedByShadows(const Bounds& world) const {
    Bounds b = world.transformed(lightViewProjection_);
    return b.max.x > -1.0f && b.min.x < 1.0f && b.max.y > -1.0f && b.min.y < 1.0f && b.min.z < 1.0f;
}

void MeshPass::pointInstances(GLuint buffer, GLsizei first) const {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(Instance);
    auto point = [&](GLuint slot, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + offset));
        glVertexAttribDivisor(slot, 1);
    };
    for (GLuint c = 0; c < 4; ++c) point(shaders::kModel + c, 4, offsetof(Instance, model) + c * sizeof(glm::vec4));
    for (GLuint c = 0; c < 3; ++c) point(shaders::kNormalMatrix + c, 3, offsetof(Instance, normalMatrix) + c * sizeof(glm::vec4));
    point(shaders::kColor, 4, offsetof(Instance, color));
}

bool MeshPass::shadowMapCurrent() {
    shadowCasters_.clear();
    for (const Run& run : runs_)
        if (run.flags & Cast)
            for (GLsizei k = run.first; k < run.first + run.count; ++k)
                shadowCasters_.push_back({run.mesh, instances_[static_cast<std::size_t>(k)].model});
    bool same = shadowCasters_ == lastShadowCasters_ && lightViewProjection_ == lastShadowLight_ &&
                meshUploads_ == lastShadowUploads_;
    std::swap(shadowCasters_, lastShadowCasters_);
    lastShadowLight_ = lightViewProjection_;
    lastShadowUploads_ = meshUploads_;
    return same;
}

void MeshPass::drawShadows() {
    if (!shadows_) {
        lastShadowUploads_ = ~std::uint64_t{0};  // the map is stale once shadows come back
        return;
    }
    if (shadowMapCurrent()) return;
    // A software renderer (Mesa's llvmpipe) frees a pass's binned triangles only when it
    // reuses that pass's scene, and takes the first scene whose drawing has ended. Waiting
    // before and after the map keeps the map and the camera pass in one scene; otherwise one
    // of them (about 6 MB in a level) can stay held in a scene that is never reused. The
    // price is the overlap of binning one pass while another is drawn, on the frames that
    // redraw the map.
    glFinish();
    shadowMap_.begin();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // A solid's faces turned away from the light never hold the nearest depth, so they are
    // skipped (the light's view is not mirrored: outward faces wind counter-clockwise).
    // Open meshes (planes, walls) cast from either side.
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    shadowProgram_.use();
    shadowProgram_.set("uLightViewProjection", lightViewProjection_);
    // Every instance, uploaded only for the frames that draw the map.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(), GL_STREAM_DRAW);
    for (const Run& run : runs_) {
        if (!(run.flags & Cast)) continue;
        if (run.mesh->closed())
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        run.mesh->bind();
        pointInstances(instanceBuffer_, run.first);
        glDrawElementsInstanced(GL_TRIANGLES, run.mesh->indexCount(), GL_UNSIGNED_INT, nullptr, run.count);
        ++drawCalls_;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glFinish();
}

void MeshPass::setCameraUniforms(ShaderProgram& p, const Camera& camera, double time) const {
    p.set("uViewProjection", camera.projectionMatrix() * camera.viewMatrix());
    // The light's projection is orthographic: no divide, and the map's 0..1 range folded in.
    const glm::mat4 toTexture = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    p.set("uShadowMatrix", toTexture * lightViewProjection_);
    p.set("uLightDirection", lightDirection_);
    p.set("uLightColor", lightColor_);
    p.set("uAmbient", ambient_);
    p.set("uCameraPosition", camera.transform().position());
    p.set("uTime", static_cast<float>(time));
    p.set("uFogColor", glm::vec3(camera.backgroundColor));
    p.set("uFogRange", glm::vec2(camera.fogStart, camera.fogEnd));
}

namespace {

// The planes of a view-projection's frustum, pointing inwards (Gribb and Hartmann).
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
    glm::mat4 t = glm::transpose(m);
    return {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
}

bool inView(const std::array<glm::vec4, 6>& planes, const Bounds& b) {
    for (const glm::vec4& p : planes) {
        glm::vec3 far(p.x > 0 ? b.max.x : b.min.x, p.y > 0 ? b.max.y : b.min.y, p.z > 0 ? b.max.z : b.min.z);
        if (glm::dot(glm::vec3(p), far) + p.w < 0.0f) return false;
    }
    return true;
}

float distanceTo(const Bounds& b, const glm::vec3& p) { return glm::length(glm::max(glm::max(b.min - p, p - b.max), glm::vec3(0.0f))); }

}  // namespace

// The instances this camera can show: in its frustum, and nearer than the end of its haze
// (past it a mesh is the background colour, which the clear already gives).
void MeshPass::cull(const Camera& camera) {
    const auto planes = frustumPlanes(camera.projectionMatrix() * camera.viewMatrix());
    const glm::vec3 eye = camera.transform().position();
    const bool fog = camera.fogEnd > camera.fogStart;
    cameraInstances_.clear();
    draws_.clear();
    auto visible = [&](Bounds b) {
        b.min -= glm::vec3(0.1f);  // the waves move water a little off its mesh
        b.max += glm::vec3(0.1f);
        return inView(planes, b) && !(fog && distanceTo(b, eye) >= camera.fogEnd);
    };
    // The mesh itself, or the coarsest of its stand-ins meant for its height on screen.
    auto meshAtSize = [&](const GpuMesh* mesh, const Bounds& b) {
        if (!mesh->coarser()) return mesh;
        glm::vec3 size = b.size();
        float pixels = camera.pixelsTall(std::max({size.x, size.y, size.z}), distanceTo(b, eye));
        while (mesh->coarser() && pixels < mesh->coarserBelowPixels()) mesh = mesh->coarser();
        return mesh;
    };
    for (std::size_t index : drawOrder_) {
        const Run& run = runs_[index];
        picks_.clear();
        for (GLsizei k = run.first; k < run.first + run.count; ++k) {
            const auto i = static_cast<std::size_t>(k);
            if (!visible(itemBounds_[i])) continue;
            picks_.push_back({i, meshAtSize(run.mesh, itemBounds_[i]), shadows_ && itemShadowed_[i]});
        }
        // Blended runs keep their instances' order; opaque ones draw the shadowed together,
        // and the stand-ins together.
        if (!(run.flags & (Transparent | Decal)))
            std::stable_sort(picks_.begin(), picks_.end(), [&](const Pick& a, const Pick& b) {
                if (a.shadowed != b.shadowed) return a.shadowed;
                return a.mesh->indexCount() > b.mesh->indexCount();
            });
        for (const Pick& pick : picks_) {
            const Instance& instance = instances_[pick.item];
            if (!pick.mesh->chunks().empty()) {
                // Each chunk on its own, in the mesh's order of chunks.
                for (const GpuMesh::Chunk& c : pick.mesh->chunks()) {
                    Bounds b = c.bounds.transformed(instance.model);
                    if (!visible(b)) continue;
                    draws_.push_back({index, pick.mesh, pick.shadowed && reachedByShadows(b),
                                      static_cast<GLsizei>(cameraInstances_.size()), 1, c.firstIndex, c.indexCount});
                    cameraInstances_.push_back(instance);
                }
                continue;
            }
            Draw* last = draws_.empty() ? nullptr : &draws_.back();
            if (last && last->run == index && last->mesh == pick.mesh && last->shadowed == pick.shadowed &&
                last->indexCount == pick.mesh->indexCount() &&
                last->first + last->count == static_cast<GLsizei>(cameraInstances_.size()))
                ++last->count;
            else
                draws_.push_back({index, pick.mesh, pick.shadowed, static_cast<GLsizei>(cameraInstances_.size()), 1, 0,
                                  pick.mesh->indexCount()});
            cameraInstances_.push_back(instance);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, cameraBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cameraInstances_.size() * sizeof(Instance)),
                 cameraInstances_.data(), GL_STREAM_DRAW);
}

void MeshPass::draw(const Camera& camera, double time) {
    ++cameraPasses_;
    cull(camera);
    shadowMap_.bindTexture(kShadowUnit);
    glEnable(GL_DEPTH_TEST);
    // The view mirrors our left-handed world into GL's, so outward faces wind clockwise.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // The stencil holds 1 where ground is the nearest thing drawn: whatever is drawn over it
    // later (a wall in front, the ball, water) writes 0 there again, whatever the order.
    glEnable(GL_STENCIL_TEST);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    drawRuns(Pass::Opaque, camera, time);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawRuns(Pass::Transparent, camera, time);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glStencilFunc(GL_EQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    drawRuns(Pass::Decals, camera, time);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void MeshPass::drawRuns(Pass pass, const Camera& camera, double time) {
    const bool fog = camera.fogEnd > camera.fogStart;
    const ShaderProgram* current = nullptr;
    for (const Draw& draw : draws_) {
        const Run& run = runs_[draw.run];
        Pass own = run.flags & Decal ? Pass::Decals : run.flags & Transparent ? Pass::Transparent : Pass::Opaque;
        if (own != pass) continue;
        if (pass != Pass::Decals) glStencilFunc(GL_ALWAYS, run.flags & Ground ? 1 : 0, 0xFF);
        // Unlit pixels never read the light, the shadow or the waves' normal.
        const bool lit = run.flags & Lit;
        unsigned bits = (lit ? VLit : 0u) | (lit && draw.shadowed ? VShadowed : 0u) |
                        (run.flags & Water ? VWater : 0u) | (run.texture ? VTextured : 0u) | (fog ? VFog : 0u);
        Variant& v = variants_[bits];
        ShaderProgram& program = variant(bits);
        if (&program != current) {
            program.use();
            current = &program;
        }
        if (v.pass != cameraPasses_) {
            setCameraUniforms(program, camera, time);
            v.pass = cameraPasses_;
        }
        if (run.texture) run.texture->bind(kTextureUnit);
        draw.mesh->bind();
        pointInstances(cameraBuffer_, draw.first);
        glDrawElementsInstanced(GL_TRIANGLES, draw.indexCount, GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(static_cast<std::size_t>(draw.firstIndex) * sizeof(std::uint32_t)),
                                draw.count);
        ++drawCalls_;
    }
}

}  // namespace hoyo

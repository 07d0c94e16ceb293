#include "platform/render/MeshPass.h"

#include <algorithm>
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

MeshPass::MeshPass(int shadowMapSize)
    : meshProgram_(shaders::kMeshVertex, shaders::kMeshFragment),
      shadowProgram_(shaders::kShadowVertex, shaders::kShadowFragment),
      shadowMap_(shadowMapSize) {
    glGenBuffers(1, &instanceBuffer_);
    meshProgram_.use();
    meshProgram_.set("uTexture", 0);
    meshProgram_.set("uShadowMap", 1);
}

MeshPass::~MeshPass() { glDeleteBuffers(1, &instanceBuffer_); }

const GpuMesh* MeshPass::meshFor(const MeshHandle& mesh) {
    auto& entry = meshes_[mesh.get()];
    // A freed mesh's address can come back for a new one; the weak pointer tells them apart.
    if (!entry.gpu || entry.source.lock() != mesh) {
        entry.source = mesh;
        entry.gpu = std::make_unique<GpuMesh>(*mesh);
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
    std::vector<Instance> instances;
    instances.reserve(items_.size());
    itemBounds_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        instances.push_back(it.instance);
        itemBounds_.push_back(it.mesh->bounds().transformed(it.instance.model));
        Run* last = runs_.empty() ? nullptr : &runs_.back();
        if (last && last->mesh == it.mesh && last->texture == it.texture && last->flags == it.flags)
            ++last->count;
        else
            runs_.push_back({it.mesh, it.texture, it.flags, static_cast<GLsizei>(i), 1});
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(), GL_STREAM_DRAW);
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
}

void MeshPass::pointInstances(GLsizei first) const {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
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

void MeshPass::drawShadows() {
    if (!shadows_) return;
    shadowMap_.begin();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // open meshes (planes, walls) must cast from either side
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    shadowProgram_.use();
    shadowProgram_.set("uLightViewProjection", lightViewProjection_);
    for (const Run& run : runs_) {
        if (!(run.flags & Cast)) continue;
        run.mesh->bind();
        pointInstances(run.first);
        glDrawElementsInstanced(GL_TRIANGLES, run.mesh->indexCount(), GL_UNSIGNED_INT, nullptr, run.count);
        ++drawCalls_;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void MeshPass::draw(const Camera& camera, double time) {
    meshProgram_.use();
    meshProgram_.set("uViewProjection", camera.projectionMatrix() * camera.viewMatrix());
    meshProgram_.set("uLightViewProjection", lightViewProjection_);
    meshProgram_.set("uLightDirection", lightDirection_);
    meshProgram_.set("uLightColor", lightColor_);
    meshProgram_.set("uAmbient", ambient_);
    meshProgram_.set("uCameraPosition", camera.transform().position());
    meshProgram_.set("uTime", static_cast<float>(time));
    meshProgram_.set("uShadowTexel", 1.0f / static_cast<float>(shadowMap_.size()));
    meshProgram_.set("uFogColor", glm::vec3(camera.backgroundColor));
    meshProgram_.set("uFogRange", camera.fogEnd > camera.fogStart ? glm::vec2(camera.fogStart, camera.fogEnd) : glm::vec2(0.0f));
    shadowMap_.bindTexture(kShadowUnit);
    glEnable(GL_DEPTH_TEST);
    // The view mirrors our left-handed world into GL's, so outward faces wind clockwise.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // The stencil holds 1 where ground is the nearest thing drawn: whatever is drawn over it
    // later (a wall in front, the ball, water) writes 0 there again.
    glEnable(GL_STENCIL_TEST);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    drawRuns(Pass::Opaque);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawRuns(Pass::Transparent);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glStencilFunc(GL_EQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    drawRuns(Pass::Decals);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void MeshPass::drawRuns(Pass pass) {
    for (const Run& run : runs_) {
        Pass own = run.flags & Decal ? Pass::Decals : run.flags & Transparent ? Pass::Transparent : Pass::Opaque;
        if (own != pass) continue;
        if (pass != Pass::Decals) glStencilFunc(GL_ALWAYS, run.flags & Ground ? 1 : 0, 0xFF);
        meshProgram_.set("uLit", run.flags & Lit ? 1 : 0);
        meshProgram_.set("uShadowed", shadows_ && (run.flags & Receive) ? 1 : 0);
        meshProgram_.set("uWater", run.flags & Water ? 1 : 0);
        meshProgram_.set("uTextured", run.texture ? 1 : 0);
        if (run.texture) run.texture->bind(kTextureUnit);
        run.mesh->bind();
        pointInstances(run.first);
        glDrawElementsInstanced(GL_TRIANGLES, run.mesh->indexCount(), GL_UNSIGNED_INT, nullptr, run.count);
        ++drawCalls_;
    }
}

}  // namespace hoyo

#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include "platform/engine/MeshData.h"
#include "platform/render/Bounds.h"
#include "platform/render/GpuMesh.h"
#include "platform/render/GpuTexture.h"
#include "platform/render/Material.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/ShadowMap.h"

namespace hoyo {

class Camera;
class Light;
class World;

// The 3D part of a frame: gathers the visible mesh renderers once, draws the shadow map,
// then draws the gathered meshes for each camera. Renderers that share a mesh and material
// flags become one instanced draw; GPU buffers are kept per MeshHandle and per texture
// for as long as the handle lives.
class MeshPass {
public:
    explicit MeshPass(int shadowMapSize);
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    void gather(World& world);
    void drawShadows();
    void draw(const Camera& camera, double time);

    int meshCount() const { return static_cast<int>(items_.size()); }
    int drawCalls() const { return drawCalls_; }
    int cachedMeshes() const { return static_cast<int>(meshes_.size()); }

private:
    struct Instance {
        glm::mat4 model;
        glm::vec4 normalMatrix[3];
        glm::vec4 color;
    };
    enum Flag : std::uint8_t { Lit = 1, Receive = 2, Cast = 4, Water = 8, Transparent = 16, Ground = 32, Decal = 64 };
    struct Item {
        const GpuMesh* mesh;
        const GpuTexture* texture;
        std::uint8_t flags;
        Instance instance;
    };
    struct Run {
        const GpuMesh* mesh;
        const GpuTexture* texture;
        std::uint8_t flags;
        GLsizei first, count;
    };
    template <class Gpu, class Data>
    struct Cached {
        std::weak_ptr<const Data> source;
        std::unique_ptr<Gpu> gpu;
    };

    static std::uint8_t flagsOf(const Material& m);
    const GpuMesh* meshFor(const MeshHandle& mesh);
    const GpuTexture* textureFor(const std::shared_ptr<const Image>& image);
    void forgetExpired();
    void readLight(World& world);
    void buildRuns();
    void fitShadow();
    void pointInstances(GLsizei first) const;
    enum class Pass { Opaque, Transparent, Decals };
    void drawRuns(Pass pass);

    ShaderProgram meshProgram_;
    ShaderProgram shadowProgram_;
    ShadowMap shadowMap_;
    GLuint instanceBuffer_ = 0;
    std::unordered_map<const MeshData*, Cached<GpuMesh, MeshData>> meshes_;
    std::unordered_map<const Image*, Cached<GpuTexture, Image>> textures_;

    std::vector<Item> items_;
    std::vector<Run> runs_;
    std::vector<Bounds> itemBounds_;
    glm::vec3 lightDirection_{0.0f, -1.0f, 0.0f};
    glm::vec3 lightColor_{1.0f};
    glm::vec3 ambient_{0.3f};
    bool shadows_ = false;
    glm::mat4 lightViewProjection_{1.0f};
    int drawCalls_ = 0;
    std::int64_t frames_ = 0;
};

}  // namespace hoyo

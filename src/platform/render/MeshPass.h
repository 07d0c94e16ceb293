#pragma once

#include <array>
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
class ProgramCache;
class World;

// The 3D part of a frame: gathers the visible mesh renderers once, draws the shadow map,
// then draws the gathered meshes for each camera. Renderers that share a mesh and material
// flags become one instanced draw; GPU buffers are kept per MeshHandle and per texture
// for as long as the handle lives. Each combination of material features has its own
// compiled program, and opaque draws go small pieces first, so the big ground and water
// sheets are shaded only where nothing nearer already covers them.
class MeshPass {
public:
    explicit MeshPass(int shadowMapSize, ProgramCache* programs = nullptr);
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
        float size;  // the largest instance's diagonal: the opaque pass draws small first
    };
    // The mesh program of one combination of features, and the camera pass its
    // per-camera uniforms were last set for.
    struct Variant {
        std::unique_ptr<ShaderProgram> program;
        std::int64_t pass = -1;
    };
    enum VariantBit : unsigned { VLit = 1, VShadowed = 2, VWater = 4, VTextured = 8, VFog = 16 };
    // What one camera draws of a run: its instances in view, copied together, with or
    // without the shadow lookup, with the run's mesh or its coarser stand-in.
    struct Draw {
        std::size_t run;
        const GpuMesh* mesh;
        bool shadowed;
        GLsizei first, count;
        GLsizei firstIndex, indexCount;  // the whole mesh, or one of its chunks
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
    void pointInstances(GLuint buffer, GLsizei first) const;
    void cull(const Camera& camera);
    bool reachedByShadows(const Bounds& world) const;
    enum class Pass { Opaque, Transparent, Decals };
    void drawRuns(Pass pass, const Camera& camera, double time);
    ShaderProgram& variant(unsigned bits);
    void setCameraUniforms(ShaderProgram& program, const Camera& camera, double time) const;

    ProgramCache* programs_;
    std::array<Variant, 32> variants_;
    std::int64_t cameraPasses_ = 0;
    std::vector<std::size_t> drawOrder_;
    ShaderProgram shadowProgram_;
    ShadowMap shadowMap_;
    GLuint instanceBuffer_ = 0;  // every gathered instance, for the shadow map
    GLuint cameraBuffer_ = 0;    // the instances one camera sees
    std::vector<Instance> instances_, cameraInstances_;
    std::vector<std::uint8_t> itemShadowed_;  // receives and lies where the shadow map reaches
    std::vector<Draw> draws_;
    struct Pick {
        std::size_t item;
        const GpuMesh* mesh;
        bool shadowed;
    };
    std::vector<Pick> picks_;  // one run's instances in view, while it is culled
    // What the shadow map was last drawn from: while no caster, mesh or light changes (a
    // ball at rest, a still scene) the map is kept instead of drawn again.
    struct CasterKey {
        const GpuMesh* mesh;
        glm::mat4 model;
        bool operator==(const CasterKey&) const = default;
    };
    std::vector<CasterKey> shadowCasters_, lastShadowCasters_;
    glm::mat4 lastShadowLight_{0.0f};
    std::uint64_t meshUploads_ = 0, lastShadowUploads_ = ~std::uint64_t{0};
    bool shadowMapCurrent();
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

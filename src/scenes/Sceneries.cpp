#include "scenes/Sceneries.h"

#include <functional>

#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "scenes/Decor.h"
#include "scenes/Looks.h"

namespace hoyo {
namespace {

// Paints the play camera's sky in the scenery's colours.
class SkyTint : public Component {
public:
    glm::vec4 sky{0.5f, 0.75f, 0.95f, 1.0f};
    void start() override {
        if (Camera* camera = Camera::main(world())) camera->backgroundColor = sky;
    }
};

// A repeatable scatter, so a scenery looks the same every time.
class Scatter {
public:
    explicit Scatter(unsigned seed) : state_(seed) {}
    float next(float lo, float hi) {
        state_ = state_ * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }
    // A point around the play area, outside where courses lie.
    glm::vec2 around() {
        for (;;) {
            glm::vec2 p(next(-28.0f, 34.0f), next(-20.0f, 48.0f));
            if (p.x < -4.5f || p.x > 12.5f || p.y < -5.0f || p.y > 27.0f) return p;
        }
    }

private:
    unsigned state_;
};

constexpr float kGround = -0.66f;

GameObject& part(World& world, GameObject& parent, const char* name, MeshHandle mesh, const Material& m, glm::vec3 at) {
    GameObject& o = world.createObject(name, &parent);
    o.transform().setLocalPosition(at);
    o.addComponent<MeshFilter>(std::move(mesh));
    o.addComponent<MeshRenderer>(m);
    return o;
}

void ground(World& world, GameObject& root, const Material& m, glm::vec4 sky) {
    part(world, root, "Ground", Meshes::plane(160.0f, 160.0f, 4, 4), m, {4.0f, kGround, 12.0f});
    root.addComponent<SkyTint>().sky = sky;
}

void decor(World& world, GameObject& root, const char* kind, glm::vec2 at, float size, float yaw = 0.0f) {
    buildDecor(world, root, kind, {at.x, kGround, at.y}, size, yaw);
}

void grassland(World& world, GameObject& root) {
    ground(world, root, Looks::named("meadow"), {0.55f, 0.78f, 0.96f, 1.0f});
    Scatter s(11);
    for (int i = 0; i < 40; ++i) decor(world, root, "tree", s.around(), s.next(0.8f, 1.6f));
    for (int i = 0; i < 12; ++i) decor(world, root, "rock", s.around(), s.next(0.5f, 1.2f));
}

void lakes(World& world, GameObject& root) {
    part(world, root, "Lake", Meshes::plane(160.0f, 160.0f, 64, 64), Looks::water(), {4.0f, kGround - 0.1f, 12.0f});
    root.addComponent<SkyTint>().sky = {0.62f, 0.82f, 0.98f, 1.0f};
    Scatter s(23);
    for (int i = 0; i < 10; ++i) {
        glm::vec2 at = s.around();
        float r = s.next(1.5f, 4.0f);
        part(world, root, "Island", Meshes::cylinder(r, 0.3f, 20), Looks::named("meadow"), {at.x, kGround - 0.05f, at.y});
        decor(world, root, "tree", at, s.next(0.8f, 1.3f));
    }
}

void desert(World& world, GameObject& root) {
    ground(world, root, Looks::named("sand"), {0.93f, 0.80f, 0.58f, 1.0f});
    Scatter s(37);
    for (int i = 0; i < 24; ++i) decor(world, root, "cactus", s.around(), s.next(0.7f, 1.4f));
    for (int i = 0; i < 20; ++i) decor(world, root, "rock", s.around(), s.next(0.6f, 2.0f));
}

void beach(World& world, GameObject& root) {
    ground(world, root, Looks::named("sand"), {0.50f, 0.80f, 0.98f, 1.0f});
    part(world, root, "Sea", Meshes::plane(120.0f, 160.0f, 48, 64), Looks::water(), {60.0f, kGround + 0.02f, 12.0f});
    Scatter s(41);
    for (int i = 0; i < 26; ++i) {
        glm::vec2 at = s.around();
        if (at.x > 0.0f) at.x = -at.x * 0.5f - 5.0f;  // the sea is towards +x
        decor(world, root, "palm", at, s.next(0.8f, 1.3f));
    }
    for (int i = 0; i < 6; ++i) decor(world, root, "umbrella", {s.next(14.0f, 18.0f), s.next(-5.0f, 30.0f)}, 1.0f);
}

}  // namespace

void registerSceneries(World& world) {
    using Build = void (*)(World&, GameObject&);
    const std::pair<const char*, Build> sceneries[] = {
        {"Prefabs/Escenarios/Escenario1", grassland},
        {"Prefabs/Escenarios/Escenario2", lakes},
        {"Prefabs/Escenarios/Escenario3", desert},
        {"Prefabs/Escenarios/Escenario4", beach},
    };
    for (const auto& scenery : sceneries) {
        Build build = scenery.second;
        world.resources().add(scenery.first, [build](World& w, GameObject& root) { build(w, root); });
    }
}

}  // namespace hoyo

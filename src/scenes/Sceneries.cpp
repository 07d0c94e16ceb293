#include "scenes/Sceneries.h"

#include <functional>

#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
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

void tree(World& world, GameObject& root, glm::vec2 at, float size) {
    GameObject& t = world.createObject("Tree", &root);
    t.transform().setLocalPosition({at.x, kGround, at.y});
    part(world, t, "Trunk", Meshes::cylinder(0.15f * size, 1.2f * size, 10), Looks::named("trunk"), {0, 0.6f * size, 0});
    part(world, t, "Leaves", Meshes::sphere(0.8f * size, 14, 8), Looks::named("leaves"), {0, 1.6f * size, 0});
}

void palm(World& world, GameObject& root, glm::vec2 at, float size) {
    GameObject& t = world.createObject("Palm", &root);
    t.transform().setLocalPosition({at.x, kGround, at.y});
    part(world, t, "Trunk", Meshes::cylinder(0.1f * size, 2.4f * size, 10), Looks::named("trunk"), {0, 1.2f * size, 0});
    for (int k = 0; k < 5; ++k) {
        GameObject& leaf = part(world, t, "Frond", Meshes::box({1.6f * size, 0.05f, 0.35f * size}),
                                Looks::named("leaves"), {0, 2.4f * size, 0});
        leaf.transform().setLocalEulerAngles({0.0f, 72.0f * k, -18.0f});
        leaf.transform().setLocalPosition(leaf.transform().localRotation() * glm::vec3(0.7f * size, 0, 0) +
                                          glm::vec3(0, 2.35f * size, 0));
    }
}

void cactus(World& world, GameObject& root, glm::vec2 at, float size) {
    GameObject& c = world.createObject("Cactus", &root);
    c.transform().setLocalPosition({at.x, kGround, at.y});
    part(world, c, "Stem", Meshes::cylinder(0.22f * size, 2.0f * size, 12), Looks::named("cactus"), {0, size, 0});
    part(world, c, "ArmL", Meshes::cylinder(0.14f * size, 0.8f * size, 10), Looks::named("cactus"),
         {-0.42f * size, 1.2f * size, 0});
    part(world, c, "ArmR", Meshes::cylinder(0.14f * size, 0.6f * size, 10), Looks::named("cactus"),
         {0.42f * size, 1.5f * size, 0});
}

void rock(World& world, GameObject& root, glm::vec2 at, float size) {
    GameObject& r = part(world, root, "Rock", Meshes::sphere(0.6f * size, 8, 5), Looks::named("rock"),
                         {at.x, kGround + 0.1f * size, at.y});
    r.transform().setLocalScale({1.3f, 0.6f, 1.0f});
}

void umbrella(World& world, GameObject& root, glm::vec2 at, const char* colour) {
    GameObject& u = world.createObject("Umbrella", &root);
    u.transform().setLocalPosition({at.x, kGround, at.y});
    part(world, u, "Pole", Meshes::cylinder(0.04f, 2.0f, 8), Looks::named("white"), {0, 1.0f, 0});
    GameObject& top = part(world, u, "Canopy", Meshes::cylinder(1.0f, 0.12f, 16), Looks::named(colour), {0, 2.0f, 0});
    top.transform().setLocalScale({1.0f, 1.0f, 1.0f});
}

void grassland(World& world, GameObject& root) {
    ground(world, root, Looks::named("meadow"), {0.55f, 0.78f, 0.96f, 1.0f});
    Scatter s(11);
    for (int i = 0; i < 40; ++i) tree(world, root, s.around(), s.next(0.8f, 1.6f));
    for (int i = 0; i < 12; ++i) rock(world, root, s.around(), s.next(0.5f, 1.2f));
}

void lakes(World& world, GameObject& root) {
    part(world, root, "Lake", Meshes::plane(160.0f, 160.0f, 64, 64), Looks::water(), {4.0f, kGround - 0.1f, 12.0f});
    root.addComponent<SkyTint>().sky = {0.62f, 0.82f, 0.98f, 1.0f};
    Scatter s(23);
    for (int i = 0; i < 10; ++i) {
        glm::vec2 at = s.around();
        float r = s.next(1.5f, 4.0f);
        part(world, root, "Island", Meshes::cylinder(r, 0.3f, 20), Looks::named("meadow"), {at.x, kGround - 0.05f, at.y});
        tree(world, root, at, s.next(0.8f, 1.3f));
    }
}

void desert(World& world, GameObject& root) {
    ground(world, root, Looks::named("sand"), {0.93f, 0.80f, 0.58f, 1.0f});
    Scatter s(37);
    for (int i = 0; i < 24; ++i) cactus(world, root, s.around(), s.next(0.7f, 1.4f));
    for (int i = 0; i < 20; ++i) rock(world, root, s.around(), s.next(0.6f, 2.0f));
}

void beach(World& world, GameObject& root) {
    ground(world, root, Looks::named("sand"), {0.50f, 0.80f, 0.98f, 1.0f});
    part(world, root, "Sea", Meshes::plane(120.0f, 160.0f, 48, 64), Looks::water(), {60.0f, kGround + 0.02f, 12.0f});
    Scatter s(41);
    const char* colours[] = {"red", "blue", "white"};
    for (int i = 0; i < 26; ++i) {
        glm::vec2 at = s.around();
        if (at.x > 0.0f) at.x = -at.x * 0.5f - 5.0f;  // the sea is towards +x
        palm(world, root, at, s.next(0.8f, 1.3f));
    }
    for (int i = 0; i < 6; ++i) umbrella(world, root, {s.next(14.0f, 18.0f), s.next(-5.0f, 30.0f)}, colours[i % 3]);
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

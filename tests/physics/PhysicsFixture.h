#pragma once

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace hoyo::test {

constexpr double kFrame = 1.0 / 60.0;

// The ball feel the course documentation recommends.
inline constexpr PhysicMaterial kGreen{0.8f, 0.02f, 0.0f};
inline constexpr PhysicMaterial kBallSurface{0.5f, 0.0f, 0.0f};
constexpr float kBallDrag = 0.6f;

// Notes every trigger contact an object's components receive.
class ContactLog : public Component {
public:
    explicit ContactLog(std::vector<std::string>& log) : log_(log) {}
    void onTriggerEnter(GameObject& other) override { log_.push_back(gameObject().name() + " enter " + other.name()); }
    void onTriggerExit(GameObject& other) override { log_.push_back(gameObject().name() + " exit " + other.name()); }

private:
    std::vector<std::string>& log_;
};

struct Ball {
    GameObject* object;
    Rigidbody* body;
    SphereCollider* collider;
    glm::vec3 position() const { return object->transform().position(); }
};

// A flat square grid of quads at height 0, two triangles each, facing up.
inline MeshHandle gridMesh(int cells, float size, glm::vec3 origin = glm::vec3(0.0f)) {
    auto mesh = std::make_shared<MeshData>();
    float step = size / static_cast<float>(cells);
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) mesh->positions.push_back(origin + glm::vec3(x * step, 0.0f, z * step));
    auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x)
            mesh->indices.insert(mesh->indices.end(),
                                 {at(x, z), at(x, z + 1), at(x + 1, z), at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
    return mesh;
}

// A headless world with physics, run frame by frame. The physics is declared first so
// that the world's objects leave it before it goes.
class PhysicsRig {
public:
    PhysicsRig() {
        world.addSystem(physics);
        world.setService<PhysicsWorld>(&physics);
    }

    GameObject& box(const std::string& name, glm::vec3 position, glm::vec3 size, PhysicMaterial material = kGreen) {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(position);
        auto& c = o.addComponent<BoxCollider>();
        c.size = size;
        c.material = material;
        return o;
    }

    // A floor whose top face is at y = 0.
    GameObject& floor(float halfWidth = 50.0f, PhysicMaterial material = kGreen) {
        return box("floor", {0.0f, -0.5f, 0.0f}, {2 * halfWidth, 1.0f, 2 * halfWidth}, material);
    }

    // The same as a triangle mesh: a grid of `cells` x `cells` quads, `size` across, centred
    // on the origin at y = 0.
    GameObject& meshFloor(int cells, float size, PhysicMaterial material = kGreen) {
        GameObject& o = world.createObject("ground");
        auto& c = o.addComponent<MeshCollider>();
        c.mesh = gridMesh(cells, size, {-size / 2, 0.0f, -size / 2});
        c.material = material;
        return o;
    }

    GameObject& trigger(const std::string& name, glm::vec3 position, glm::vec3 size) {
        GameObject& o = box(name, position, size);
        o.getComponent<BoxCollider>()->isTrigger = true;
        return o;
    }

    Ball ball(glm::vec3 position, float radius = 0.1f, float mass = 1.0f) {
        GameObject& o = world.createObject("ball");
        o.transform().setPosition(position);
        auto& c = o.addComponent<SphereCollider>();
        c.radius = radius;
        c.material = kBallSurface;
        auto& b = o.addComponent<Rigidbody>();
        b.mass = mass;
        b.drag = kBallDrag;
        return {&o, &b, &c};
    }

    void run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) world.frame(kFrame);
    }

    // Runs until the body reads exactly zero velocity after at least one physics step, or
    // the time is up; returns the game time that took, or a negative value.
    double runUntilResting(const Rigidbody& body, double limit) {
        double firstStep = world.time().fixedTime();
        for (double t = 0.0; t < limit; t += kFrame) {
            world.frame(kFrame);
            bool stepped = world.time().fixedTime() > firstStep;
            if (stepped && body.velocity() == glm::vec3(0.0f) && body.angularVelocity() == glm::vec3(0.0f))
                return t + kFrame;
        }
        return -1.0;
    }

    bool runUntilAsleep(const Rigidbody& body, double limit) {
        for (double t = 0.0; t < limit && !body.isSleeping(); t += kFrame) world.frame(kFrame);
        return body.isSleeping();
    }

    PhysicsWorld physics;
    World world{WallClock::Mode::Manual};
};

class PhysicsFixture : public ::testing::Test, public PhysicsRig {};

// A closed box around the origin, faces outwards.
inline MeshHandle boxMesh(glm::vec3 size) {
    auto mesh = std::make_shared<MeshData>();
    glm::vec3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i)
        mesh->positions.push_back({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    mesh->indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                     2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return mesh;
}

inline bool sameBits(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace hoyo::test

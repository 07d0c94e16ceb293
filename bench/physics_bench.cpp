#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

using namespace hoyo;

// A gently rolling course floor of 32 x 32 quads (2,048 triangles) over 16 x 16 units.
MeshHandle courseMesh() {
    constexpr int cells = 32;
    constexpr float size = 16.0f;
    auto mesh = std::make_shared<MeshData>();
    float step = size / cells;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            float px = x * step - size / 2, pz = z * step - size / 2;
            mesh->positions.push_back({px, 0.05f * std::sin(px * 0.8f) * std::cos(pz * 0.6f), pz});
        }
    auto at = [](int x, int z) { return static_cast<std::uint32_t>(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x)
            mesh->indices.insert(mesh->indices.end(),
                                 {at(x, z), at(x, z + 1), at(x + 1, z), at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
    return mesh;
}

// One fixed physics step (0.02 s) with one ball rolling on the course mesh.
void BM_FixedStepRollingBall(benchmark::State& state) {
    PhysicsWorld physics;
    World world(WallClock::Mode::Manual);
    world.addSystem(physics);
    world.setService<PhysicsWorld>(&physics);
    GameObject& course = world.createObject("course");
    auto& floor = course.addComponent<MeshCollider>();
    floor.mesh = courseMesh();
    floor.material = {0.8f, 0.02f, 0.0f};
    GameObject& ball = world.createObject("ball");
    auto& sphere = ball.addComponent<SphereCollider>();
    sphere.radius = 0.1f;
    sphere.material = {0.5f, 0.0f, 0.0f};
    auto& body = ball.addComponent<Rigidbody>();
    body.drag = 0.0f;
    auto restart = [&] {
        ball.transform().setPosition({-7.0f, 0.2f, -1.0f});
        body.setVelocity({3.0f, 0.0f, 0.4f});
        body.setAngularVelocity({0.0f, 0.0f, 0.0f});
    };
    restart();
    for (int i = 0; i < 25; ++i) physics.fixedStep(world, 0.02);
    for (auto _ : state) {
        physics.fixedStep(world, 0.02);
        if (ball.transform().position().x > 7.0f || body.isSleeping()) {
            state.PauseTiming();
            restart();
            for (int i = 0; i < 25; ++i) physics.fixedStep(world, 0.02);
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(ball.transform().position());
}
BENCHMARK(BM_FixedStepRollingBall);

// Counts the ball's visits to the cup, so the trigger has someone to tell.
struct CupCounter : Component {
    int entries = 0;
    void onTriggerEnter(GameObject&) override { ++entries; }
};

// One fixed step of a course as the game builds one: the floor mesh, 20 walls (a bouncy
// border and obstacles) and a cup trigger, with a ball bouncing around among them.
void BM_FixedStepCourseWithWallsAndACup(benchmark::State& state) {
    PhysicsWorld physics;
    World world(WallClock::Mode::Manual);
    world.addSystem(physics);
    world.setService<PhysicsWorld>(&physics);
    GameObject& course = world.createObject("course");
    auto& floor = course.addComponent<MeshCollider>();
    floor.mesh = courseMesh();
    floor.material = {0.8f, 0.02f, 0.0f};
    auto wall = [&](glm::vec3 at, glm::vec3 size) {
        GameObject& o = world.createObject("wall", &course);
        o.transform().setPosition(at);
        auto& box = o.addComponent<BoxCollider>();
        box.size = size;
        box.material = {0.5f, 0.0f, 0.6f};
    };
    wall({0.0f, 0.1f, -7.0f}, {14.0f, 0.3f, 0.2f});
    wall({0.0f, 0.1f, 7.0f}, {14.0f, 0.3f, 0.2f});
    wall({-7.0f, 0.1f, 0.0f}, {0.2f, 0.3f, 14.0f});
    wall({7.0f, 0.1f, 0.0f}, {0.2f, 0.3f, 14.0f});
    for (int i = 0; i < 16; ++i) {
        float x = -5.25f + 3.5f * static_cast<float>(i % 4), z = -5.25f + 3.5f * static_cast<float>(i / 4);
        wall({x, 0.1f, z}, {0.6f, 0.3f, 0.2f + 0.1f * static_cast<float>(i % 3)});
    }
    GameObject& cup = world.createObject("cup", &course);
    cup.transform().setPosition({0.0f, 0.0f, -2.0f});  // on the ball's first path
    auto& hole = cup.addComponent<BoxCollider>();
    hole.isTrigger = true;
    hole.size = {1.5f, 0.3f, 1.5f};
    auto& counter = cup.addComponent<CupCounter>();
    GameObject& ball = world.createObject("ball");
    auto& sphere = ball.addComponent<SphereCollider>();
    sphere.radius = 0.1f;
    sphere.material = {0.5f, 0.0f, 0.6f};
    auto& body = ball.addComponent<Rigidbody>();
    body.drag = 0.1f;
    auto restart = [&] {
        ball.transform().setPosition({-6.0f, 0.2f, -6.5f});
        body.setVelocity({6.0f, 0.0f, 4.5f});
        body.setAngularVelocity({0.0f, 0.0f, 0.0f});
    };
    restart();
    for (int i = 0; i < 25; ++i) physics.fixedStep(world, 0.02);
    for (auto _ : state) {
        physics.fixedStep(world, 0.02);
        if (glm::length(body.velocity()) < 0.5f || body.isSleeping()) {
            state.PauseTiming();
            restart();
            for (int i = 0; i < 25; ++i) physics.fixedStep(world, 0.02);
            state.ResumeTiming();
        }
    }
    state.counters["cupVisits"] = counter.entries;
    benchmark::DoNotOptimize(ball.transform().position());
}
BENCHMARK(BM_FixedStepCourseWithWallsAndACup);

}  // namespace

BENCHMARK_MAIN();

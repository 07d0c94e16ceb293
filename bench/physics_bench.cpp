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

// A physics world with the course floor and a ball; walls and triggers are added by each
// benchmark.
struct Course {
    PhysicsWorld physics;
    World world{WallClock::Mode::Manual};
    GameObject& course = world.createObject("course");
    GameObject& ball = world.createObject("ball");
    Rigidbody* body = nullptr;

    Course(float bounce, float drag) {
        world.addSystem(physics);
        world.setService<PhysicsWorld>(&physics);
        auto& floor = course.addComponent<MeshCollider>();
        floor.mesh = courseMesh();
        floor.material = {0.8f, 0.02f, 0.0f};
        auto& sphere = ball.addComponent<SphereCollider>();
        sphere.radius = 0.1f;
        sphere.material = {0.5f, 0.0f, bounce};
        body = &ball.addComponent<Rigidbody>();
        body->drag = drag;
    }

    // Times one fixed step at a time; when `done` says the roll is over, the ball is put
    // back at `from` with `velocity` and settled outside the timing.
    template <typename Done>
    void run(benchmark::State& state, glm::vec3 from, glm::vec3 velocity, Done done) {
        auto restart = [&] {
            ball.transform().setPosition(from);
            body->setVelocity(velocity);
            body->setAngularVelocity({0.0f, 0.0f, 0.0f});
            for (int i = 0; i < 25; ++i) physics.fixedStep(world, 0.02);
        };
        restart();
        for (auto _ : state) {
            physics.fixedStep(world, 0.02);
            if (done() || body->isSleeping()) {
                state.PauseTiming();
                restart();
                state.ResumeTiming();
            }
        }
        benchmark::DoNotOptimize(ball.transform().position());
    }
};

// One fixed physics step (0.02 s) with one ball rolling on the course mesh.
void BM_FixedStepRollingBall(benchmark::State& state) {
    Course c(0.0f, 0.0f);
    c.run(state, {-7.0f, 0.2f, -1.0f}, {3.0f, 0.0f, 0.4f}, [&] { return c.ball.transform().position().x > 7.0f; });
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
    Course c(0.6f, 0.1f);
    auto wall = [&](glm::vec3 at, glm::vec3 size) {
        GameObject& o = c.world.createObject("wall", &c.course);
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
    GameObject& cup = c.world.createObject("cup", &c.course);
    cup.transform().setPosition({0.0f, 0.0f, -2.0f});  // on the ball's first path
    auto& hole = cup.addComponent<BoxCollider>();
    hole.isTrigger = true;
    hole.size = {1.5f, 0.3f, 1.5f};
    auto& counter = cup.addComponent<CupCounter>();
    c.run(state, {-6.0f, 0.2f, -6.5f}, {6.0f, 0.0f, 4.5f}, [&] { return glm::length(c.body->velocity()) < 0.5f; });
    state.counters["cupVisits"] = counter.entries;
}
BENCHMARK(BM_FixedStepCourseWithWallsAndACup);

}  // namespace

BENCHMARK_MAIN();

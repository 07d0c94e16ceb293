// One drawn frame at 1280x720 under Xvfb and Mesa: lit meshes with shadows and 50 2D quads.
#include <cstdio>
#include <memory>
#include <vector>

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/render/XvfbServer.h"

namespace hoyo {
namespace {

// A window, world and renderer for one benchmark run; the X server outlives them all.
class BenchScene {
public:
    // The window is built with vsync off so that swapping does not wait for the display's refresh,
    // which would otherwise cap the measured frame rate. The clock is manual, so time in the world
    // moves only by the step handed to frame(). The ground plane goes through the same add() as
    // the measured meshes, so the world holds one mesh renderer more than addMeshes was asked for.
    BenchScene() {
        Window::Settings settings;
        settings.vsync = false;
        window_ = std::make_unique<Window>(settings);
        world_ = std::make_unique<World>(WallClock::Mode::Manual);
        world_->setService<Screen>(&window_->screen());
        world_->setService<Canvas2D>(&canvas_);
        renderer_ = std::make_unique<Renderer>();
        world_->addSystem(*renderer_);
        GameObject& cam = world_->createObject("Camera");
        cam.transform().setPosition({0, 28, -42});
        cam.transform().lookAt({0, 0, 0});
        cam.addComponent<Camera>();
        world_->createObject("Sun").addComponent<Light>().setDirection({0.5f, -1.0f, 0.3f});
        Material ground;
        ground.color = {0.3f, 0.6f, 0.3f, 1.0f};
        ground.castShadows = false;
        add(Meshes::plane(80, 80), ground, {0, 0, 0});
        // A 2 x 2 picture: 4 pixels of 4 bytes each make the 16 bytes.
        picture_ = canvas_.textures().add(Image{2, 2, std::vector<std::uint8_t>(16, 200)});
    }
    ~BenchScene() {
        // The renderer is unregistered while both it and the world still exist, so the world is
        // never left with a system that is gone. The window goes last, after everything that was
        // set up on top of it.
        world_->removeSystem(*renderer_);
        renderer_.reset();
        world_.reset();
        window_.reset();
    }

    // Meshes of four shapes on a grid; shared: four handles for all, else one handle each.
    void addMeshes(int count, bool shared) {
        // Each call builds four new handles. In the unshared case it runs once per object and
        // keeps one of the four, which is wasteful but happens before the timed loop.
        auto kinds = [] {
            return std::vector<MeshHandle>{Meshes::box({0.8f, 0.8f, 0.8f}), Meshes::cylinder(0.4f, 0.8f, 16),
                                           Meshes::sphere(0.4f, 16, 8), Meshes::ramp(0.8f, 0.4f, 0.8f)};
        };
        std::vector<MeshHandle> common = kinds();
        // The smallest square grid that holds them all: 500 meshes give a side of 23 (22 x 22 is
        // only 484) and 5000 give 71. The grid stays 70 units wide, so the spacing shrinks from
        // about 3.04 to 0.99, still more than the 0.8 of a box.
        int side = 1;
        while (side * side < count) ++side;
        float spacing = 70.0f / static_cast<float>(side);
        for (int i = 0; i < count; ++i) {
            Material m;
            m.color = {0.3f + 0.1f * static_cast<float>(i % 7), 0.4f, 0.8f - 0.1f * static_cast<float>(i % 5), 1.0f};
            std::size_t kind = static_cast<std::size_t>(i) % common.size();
            MeshHandle mesh = shared ? common[kind] : kinds()[kind];
            // The column is i % side and the row is the integer quotient i / side, so that
            // division must happen before the cast to float. With 500 meshes, column 0 lands at x
            // = -35.
            add(mesh, m, {(static_cast<float>(i % side) - side * 0.5f) * spacing, 0.4f, (static_cast<float>(i / side) - side * 0.5f) * spacing});
        }
    }

    void addQuads(int count) {
        for (int i = 0; i < count; ++i) {
            Quad2D q;
            // Ten to a row, 120 apart, with rows 60 apart. Fifty quads fill five rows, ending at x
            // = 1200 and y = 300, inside the 1280 x 720 picture.
            q.min = {20.0f + static_cast<float>(i % 10) * 120.0f, 20.0f + static_cast<float>(i / 10) * 60.0f};
            q.max = q.min + glm::vec2(100.0f, 40.0f);
            q.color = {1.0f, 1.0f, 1.0f, i % 2 ? 0.5f : 1.0f};
            q.texture = i % 3 == 0 ? picture_ : 0;
            canvas_.add(q);
        }
    }

    void frame() {
        window_->pollEvents();
        world_->frame(1.0 / 60.0);
        window_->swap();
        // Waits until the GL commands are carried out, so an iteration covers the drawing itself
        // and not just queueing it.
        glFinish();
    }
    const Renderer& renderer() const { return *renderer_; }

private:
    void add(MeshHandle mesh, const Material& m, const glm::vec3& at) {
        GameObject& o = world_->createObject("M");
        o.transform().setPosition(at);
        o.addComponent<MeshFilter>(std::move(mesh));
        o.addComponent<MeshRenderer>(m);
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Renderer> renderer_;
    Canvas2D canvas_;
    int picture_ = 0;
};

// Null means that a display already exists and is to be used. Setting HOYO_BENCH_OWN_XVFB, to any
// value, forces a private server even then. The static is filled on the first call and shared by
// all runs; a server that was created may still have failed, so callers check running().
XvfbServer* display() {
    static std::unique_ptr<XvfbServer> server = [] {
        if (std::getenv("DISPLAY") && !std::getenv("HOYO_BENCH_OWN_XVFB")) return std::unique_ptr<XvfbServer>();
        return std::make_unique<XvfbServer>(1280, 720);
    }();
    return server.get();
}

void runFrames(benchmark::State& state, bool shared) {
    XvfbServer* x = display();
    if (x && !x->running()) {
        state.SkipWithError(("no X server: " + x->error()).c_str());
        return;
    }
    BenchScene scene;
    scene.addMeshes(static_cast<int>(state.range(0)), shared);
    scene.addQuads(50);
    scene.frame();  // uploads the meshes once
    for (auto _ : state) {
        scene.addQuads(50);
        scene.frame();
    }
    state.counters["meshes"] = scene.renderer().stats().meshes;
    state.counters["draws"] = scene.renderer().stats().drawCalls;
}

void BM_DrawnFrame(benchmark::State& state) { runFrames(state, true); }
// Wall time is reported because waiting in glFinish, or work on the driver's own threads, would
// not show up in this thread's CPU time.
BENCHMARK(BM_DrawnFrame)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every renderer with its own handle: no instancing, one draw each.
void BM_DrawnFrameDistinctMeshes(benchmark::State& state) { runFrames(state, false); }
BENCHMARK(BM_DrawnFrameDistinctMeshes)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace hoyo

BENCHMARK_MAIN();

// Start-up cost of synthesising the game's sounds, and the per-frame cost of routing the
// pointer (a ray cast into a scene of colliders while a press is held).
#include <benchmark/benchmark.h>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/ClipSynth.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/World.h"
#include "platform/input/PointerDispatch.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace hoyo {
namespace {

void BM_SynthesiseAllClips(benchmark::State& state) {
    // Clips are made when first asked for, so ask for every one.
    for (auto _ : state) {
        ClipLibrary library = ClipLibrary::synthesised();
        for (const std::string& name : library.names()) benchmark::DoNotOptimize(library.find(name));
    }
}
BENCHMARK(BM_SynthesiseAllClips)->Unit(benchmark::kMillisecond);

void BM_SynthesiseOneSecondChord(benchmark::State& state) {
    for (auto _ : state) {
        ClipSynth s(1.0, 2, true);
        for (int note : {60, 64, 67})
            s.add(ClipSynth::Note{0.0, 1.0, ClipSynth::midi(note), 0.3, {0.1, 0.0, 0.3}, ClipSynth::Wave::Soft});
        benchmark::DoNotOptimize(s.build("chord", 0.5));
    }
}
BENCHMARK(BM_SynthesiseOneSecondChord)->Unit(benchmark::kMicrosecond);

// Presses on a ball among `range(0)` boxes and holds it: one press, then a held frame each
// iteration.
void BM_PointerDispatchFrameWhileHeld(benchmark::State& state) {
    Screen screen;
    Input input;
    ScriptedInput pointer(input);
    PhysicsWorld physics;
    PointerDispatch dispatch;
    World world(WallClock::Mode::Manual);
    world.setService<Screen>(&screen);
    world.setService<Input>(&input);
    world.setService<PhysicsWorld>(&physics);
    world.addSystem(physics);
    world.addSystem(dispatch);
    GameObject& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<Camera>();
    camera.transform().setPosition({0, 5, -10});
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& box = world.createObject("Box");
        box.addComponent<BoxCollider>();
        box.transform().setPosition({float(i % 20) * 1.5f - 15.0f, 0.0f, float(i / 20) * 1.5f});
    }
    pointer.press({640, 360});
    world.frame(1.0 / 60.0);
    input.clearFrameState();
    for (auto _ : state) {
        pointer.move({640.0f + float(state.iterations() % 7), 360.0f});
        world.frame(1.0 / 60.0);
        input.clearFrameState();
    }
    world.removeSystem(dispatch);
    world.removeSystem(physics);
}
BENCHMARK(BM_PointerDispatchFrameWhileHeld)->Arg(1)->Arg(200)->Unit(benchmark::kMicrosecond);

// A fresh press each iteration: the UI is absent, so this is the ray cast into the scene.
void BM_PointerPressRaycast(benchmark::State& state) {
    Screen screen;
    Input input;
    ScriptedInput pointer(input);
    PhysicsWorld physics;
    PointerDispatch dispatch;
    World world(WallClock::Mode::Manual);
    world.setService<Screen>(&screen);
    world.setService<Input>(&input);
    world.setService<PhysicsWorld>(&physics);
    world.addSystem(physics);
    GameObject& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<Camera>();
    camera.transform().setPosition({0, 5, -10});
    for (int i = 0; i < 200; ++i) {
        GameObject& box = world.createObject("Box");
        box.addComponent<BoxCollider>();
        box.transform().setPosition({float(i % 20) * 1.5f - 15.0f, 0.0f, float(i / 20) * 1.5f});
    }
    world.frame(1.0 / 60.0);
    for (auto _ : state) {
        pointer.press({640, 360});
        dispatch.processInput(world);
        pointer.release();
        dispatch.processInput(world);
        input.clearFrameState();
    }
    world.removeSystem(physics);
}
BENCHMARK(BM_PointerPressRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hoyo
BENCHMARK_MAIN();

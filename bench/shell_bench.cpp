#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "app/Platform.h"
#include "platform/device/AppConfig.h"
#include "platform/device/DeviceBridge.h"
#include "platform/engine/Input.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"
#include "scenes/SceneRegistry.h"

namespace {

using namespace hoyo;

const std::filesystem::path kAssets = HOYO_ASSET_DIR;

// A headless run of the game's scenes, as the app sets it up, with an in-memory store.
struct HeadlessGame {
    HeadlessGame() {
        auto none = [](const std::string&) { return std::optional<std::string>(); };
        config = std::make_unique<AppConfig>(
            AppConfig::Sources{kAssets / "config" / "hoyo.json", {}, none, {{"adServer", "http://127.0.0.1:9/"}}});
        device = std::make_unique<DeviceBridge>(DeviceBridge::Settings{{}, "en_US", "English"}, none);
        world = std::make_unique<World>(WallClock::Mode::Manual);
        world->setPrefs(&prefs);
        world->setService<AppConfig>(config.get());
        world->setService<DeviceBridge>(device.get());
        platform = std::make_unique<Platform>(*world, input, Platform::Settings{true, false});
        registerScenes(*world, kAssets);
    }
    ~HeadlessGame() {
        world.reset();
        platform.reset();
    }
    // The scene built, its grid filled at start and laid out and drawn once.
    void openLevels() {
        world->loadSceneNow("Levels");
        world->frame(1.0 / 60.0);
        platform->present();
    }

    Input input;
    Prefs prefs;
    std::unique_ptr<AppConfig> config;
    std::unique_ptr<DeviceBridge> device;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<World> world;
};

// Every visit after the first: the lock keys exist, half the levels are open with stars.
void BM_OpenLevels(benchmark::State& state) {
    HeadlessGame game;
    for (int t = 1; t <= 30; ++t) {
        game.prefs.setInt("LP_level-" + std::to_string(t), 1);
        game.prefs.setInt("estrellas" + std::to_string(t), t % 4);
    }
    game.openLevels();
    for (auto _ : state) game.openLevels();
    state.counters["objects"] = static_cast<double>(game.world->objectCount());
}
BENCHMARK(BM_OpenLevels)->Unit(benchmark::kMillisecond);

// The first visit ever, which also writes the 180 progress keys.
void BM_OpenLevelsFirstVisit(benchmark::State& state) {
    HeadlessGame game;
    game.openLevels();
    for (auto _ : state) {
        state.PauseTiming();
        game.prefs.deleteAll();
        state.ResumeTiming();
        game.openLevels();
    }
}
BENCHMARK(BM_OpenLevelsFirstVisit)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

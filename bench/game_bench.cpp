// Play scene costs: a headless frame while the ball rolls, the scene's set-up, and one
// bot evaluation (a shot played to rest).
#include <unistd.h>

#include <filesystem>

#include <benchmark/benchmark.h>

#include "CourseBot.h"
#include "app/App.h"
#include "app/GameCommands.h"
#include "game/ballController.h"
#include "platform/physics/Rigidbody.h"

namespace hoyo {
namespace {

std::unique_ptr<App> headlessApp(const std::string& tag) {
    Options options;
    options.headless = true;
    options.logToConsole = false;
    options.dataDir = std::filesystem::temp_directory_path() / ("hoyo-bench-" + tag + "-" + std::to_string(getpid()));
    auto app = std::make_unique<App>(options);
    if (app->openDataDir() || app->openSettings() || app->openPlatform()) return nullptr;
    return app;
}

void BM_PlayFrameWhileTheBallRolls(benchmark::State& state) {
    auto app = headlessApp("frame");
    startLevel(app->world(), 1);
    shootPull(*app, 0.0f, -3.0f);
    for (auto _ : state) {
        state.PauseTiming();
        // Keep it rolling: a ball that stops is put back in motion outside the timing.
        if (ballController* level = currentLevel(app->world())) {
            auto* body = level->pelotaDeVerdad->getComponent<Rigidbody>();
            if (glm::length(body->velocity()) < 1.0f) {
                level->pelotaDeVerdad->transform().setPosition({0, 0.1f, 0});
                body->setVelocity({0, 0, 8});
            }
        }
        state.ResumeTiming();
        app->runFrames(1);
    }
}
BENCHMARK(BM_PlayFrameWhileTheBallRolls)->Unit(benchmark::kMicrosecond);

void BM_PlaySceneSetUp(benchmark::State& state) {
    auto app = headlessApp("setup");
    for (auto _ : state) startLevel(app->world(), 3);
}
BENCHMARK(BM_PlaySceneSetUp)->Unit(benchmark::kMillisecond);

void BM_BotEvaluation(benchmark::State& state) {
    CourseBot::Settings settings;
    settings.level = 1;
    settings.dataDir = std::filesystem::temp_directory_path() / ("hoyo-bench-bot-" + std::to_string(getpid()));
    CourseBot bot(settings);
    for (auto _ : state) benchmark::DoNotOptimize(bot.evaluate({{0.0f, -1.75f}}));
}
BENCHMARK(BM_BotEvaluation)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hoyo

BENCHMARK_MAIN();

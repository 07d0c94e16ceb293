// Engine core costs: frame overhead, routine resumes, settings store writes and reads,
// and the headless process start.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"

// POSIX leaves it to the program to declare this; the spawned game is given the same environment
// as the benchmark.
extern char** environ;

namespace hoyo {
namespace {

// Does as little as an update can, so that the figure is mostly the cost of the frame around it.
struct Counter : Component {
    int n = 0;
    void update() override { ++n; }
};

void BM_FrameWith1000UpdatingComponents(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1000; ++i) world.createObject("O" + std::to_string(i)).addComponent<Counter>();
    // The first frame is run untimed, so that work done once for new components does not count.
    world.frame(1.0 / 60);
    for (auto _ : state) world.frame(1.0 / 60);
}
BENCHMARK(BM_FrameWith1000UpdatingComponents)->Unit(benchmark::kMicrosecond);

// The routine never finishes: each resume runs round the loop to the next wait, so the same
// routines serve every pass.
struct Looper : Component {
    Routine loop() {
        for (;;) co_await endOfFrame();
    }
};

// One frame with N routines waiting for the end of the frame; reported per resume.
void BM_RoutineResume(benchmark::State& state) {
    World world;
    auto& looper = world.createObject("L").addComponent<Looper>();
    const int n = 1000;
    for (int i = 0; i < n; ++i) looper.startCoroutine(looper.loop());
    // Resumes this one phase directly, leaving the rest of a frame out of the figure. Each pass
    // counts as 1000 items.
    for (auto _ : state) world.routines().resume(RoutineScheduler::Phase::EndOfFrame, 0.0);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

void BM_Store180WritesAndFlush(benchmark::State& state) {
    // The process id keeps benchmarks running side by side out of each other's store.
    auto dir = std::filesystem::temp_directory_path() / ("hoyo-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        // The inner scope destroys the store before its directory is removed.
        Prefs prefs(dir / "prefs.sqlite3");
        int round = 0;
        for (auto _ : state) {
            // A new value each pass, so that no write repeats what the key already holds. Three
            // keys for each of 60 levels make the 180 writes.
            ++round;
            for (int level = 1; level <= 60; ++level) {
                prefs.setInt("tiros3estrellas" + std::to_string(level), round);
                prefs.setInt("tiros2estrellas" + std::to_string(level), round);
                prefs.setInt("tiros1estrellas" + std::to_string(level), round);
            }
            prefs.flush();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Store180WritesAndFlush)->Unit(benchmark::kMillisecond);

void BM_StoreRead(benchmark::State& state) {
    Prefs prefs;
    for (int level = 1; level <= 60; ++level) prefs.setInt("estrellas" + std::to_string(level), level % 4);
    // A key that is present, holding 37 % 4 = 1. It is built here so that making the string is not
    // timed.
    const std::string key = "estrellas37";
    for (auto _ : state) benchmark::DoNotOptimize(prefs.getInt(key));
}
BENCHMARK(BM_StoreRead)->Unit(benchmark::kNanosecond);

// Whole process: start, first frame, exit.
void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
    std::string binary = std::string(HOYO_BINARY_DIR) + "/hoyo";
    auto dir = std::filesystem::temp_directory_path() / ("hoyo-bench-start-" + std::to_string(getpid()));
    std::string data = dir.string();
    for (auto _ : state) {
        // args points into these strings, so argv has to be complete before the pointers are taken
        // and must live until the spawn. The argument list ends with a null pointer.
        std::vector<std::string> argv{binary, "--headless", "--frames", "1", "--data-dir", data};
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Sends the child's standard output to /dev/null, so that it does not mix with the
        // benchmark's report.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid;
        posix_spawn(&pid, binary.c_str(), &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        int status;
        // Waiting for the exit makes the pass cover the whole life of the process, and collects
        // the child so that no zombies build up.
        waitpid(pid, &status, 0);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace hoyo

BENCHMARK_MAIN();

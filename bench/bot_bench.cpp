// The course bot: how fast it tries shots, and proving every shipped course the way
// `scripts/prove -j 2` does, on two cores.
//
// BM_BotSearch/N: one search of level N in-process; counters: evaluations, evaluations
// per second, shots of the sequence found.
// BM_ProveShippedCourses: hoyo-bot --jobs 2 on every assets/courses/P<n>.json, two at a
// time, the process pinned to two CPUs (as `taskset -c 0,1`); counters: the total and each level's
// seconds (P<n>_s), and how many were holed within their 3-star value.
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>

#include <benchmark/benchmark.h>

#include "CourseBot.h"

namespace hoyo {
namespace {

const std::filesystem::path kCourses = std::filesystem::path(HOYO_ASSET_DIR) / "courses";

CourseBot::Settings benchSettings(int level, const std::string& tag) {
    CourseBot::Settings settings;
    settings.level = level;
    settings.dataDir = std::filesystem::temp_directory_path() / ("hoyo-bench-" + tag + "-" + std::to_string(getpid()));
    return settings;
}

// Candidate shots after N shots already played on level 3 (its course is short enough for
// any shot to come to rest soon): from the level's start every time, as the bot used to,
// against throwaway copies of a game parked after the N shots.
const std::vector<CourseBot::Shot> kPrefix = {{0.4f, -1.0f}, {0.3f, -0.6f}, {-0.3f, -0.6f}, {0.3f, -0.5f}};
const CourseBot::Shot kTry{0.9f, -1.3f};

void BM_BotTryFromStart(benchmark::State& state) {
    CourseBot bot(benchSettings(3, "start"));
    std::vector<CourseBot::Shot> shots(kPrefix.begin(), kPrefix.begin() + state.range(0));
    shots.push_back(kTry);
    for (auto _ : state) benchmark::DoNotOptimize(bot.evaluate(shots));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BotTryFromStart)->Arg(0)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BotTryParked(benchmark::State& state) {
    CourseBot bot(benchSettings(3, "parked"));
    std::vector<CourseBot::Shot> prefix(kPrefix.begin(), kPrefix.begin() + state.range(0));
    const std::vector<CourseBot::Shot> tries(20, kTry);
    // Parking costs a few shots once per beam state; what a search pays per candidate is the try.
    for (auto _ : state) benchmark::DoNotOptimize(bot.tryFrom(prefix, tries));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(tries.size()));
}
BENCHMARK(BM_BotTryParked)->Arg(0)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BotSearch(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    if (!std::filesystem::exists(kCourses / ("P" + std::to_string(level) + ".json"))) {
        state.SkipWithError("no course for this level");
        return;
    }
    CourseBot::Settings settings = benchSettings(level, "search");
    int evaluations = 0;
    std::size_t shots = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        CourseBot bot(settings);
        auto start = std::chrono::steady_clock::now();
        CourseBot::Result result = bot.search();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        evaluations += result.evaluations;
        shots = result.holed ? result.shots.size() : 0;
    }
    state.counters["evaluations"] = evaluations / static_cast<double>(state.iterations());
    state.counters["evaluations_per_s"] = evaluations / seconds;
    state.counters["shots"] = static_cast<double>(shots);
    std::filesystem::remove_all(settings.dataDir);
}
BENCHMARK(BM_BotSearch)->Arg(3)->Arg(14)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_ProveShippedCourses(benchmark::State& state) {
    cpu_set_t two;
    CPU_ZERO(&two);
    CPU_SET(0, &two);
    CPU_SET(1, &two);
    sched_setaffinity(0, sizeof two, &two);  // the bots inherit it
    std::vector<int> levels;
    for (int n = 1; n <= 60; ++n)
        if (std::filesystem::exists(kCourses / ("P" + std::to_string(n) + ".json"))) levels.push_back(n);
    const std::string bot = std::string(HOYO_BINARY_DIR) + "/hoyo-bot";
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        std::map<pid_t, std::pair<int, Clock::time_point>> running;
        std::map<int, double> seconds;
        int holed = 0;
        auto reap = [&] {
            int status = 0;
            pid_t pid = wait(&status);
            auto it = running.find(pid);
            if (it == running.end()) return;
            seconds[it->second.first] = std::chrono::duration<double>(Clock::now() - it->second.second).count();
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++holed;
            running.erase(it);
        };
        for (int level : levels) {
            while (running.size() >= 2) reap();
            pid_t pid = fork();
            if (pid == 0) {
                std::freopen("/dev/null", "w", stdout);
                std::string n = std::to_string(level);
                // Two tried shots at once, as scripts/prove runs each bot.
                execl(bot.c_str(), bot.c_str(), "--level", n.c_str(), "--jobs", "2", static_cast<char*>(nullptr));
                _exit(127);
            }
            running[pid] = {level, Clock::now()};
        }
        while (!running.empty()) reap();
        for (const auto& [level, s] : seconds) state.counters["P" + std::to_string(level) + "_s"] = s;
        state.counters["levels"] = static_cast<double>(levels.size());
        state.counters["holed"] = holed;
    }
}
BENCHMARK(BM_ProveShippedCourses)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace hoyo

BENCHMARK_MAIN();

// Course costs: reading a course file's text and building its geometry, for the first
// shipped course and for the heaviest courses the reader accepts; and the whole course as
// the play scene instantiates it (objects, colliders and the physics world's first step).
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "courses/CourseFile.h"
#include "courses/CourseGeometry.h"
#include "courses/LargestCourse.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "scenes/CourseBuilder.h"

namespace hoyo {
namespace {

// Selects the text to measure: P1 is read from the assets, the other two are generated.
enum Course { P1, LargestFloor, LongestOutline };

std::string courseText(Course course) {
    switch (course) {
        case P1: {
            // If the file cannot be opened, the result is an empty string, which goes to the
            // parser like any other text.
            std::ifstream in(std::string(HOYO_ASSET_DIR) + "/courses/P1.json");
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        }
        case LargestFloor: return test::largestCourse(test::LargestCourse::Cells);
        case LongestOutline: return test::largestCourse(test::LargestCourse::Outline);
    }
    // Each enumerator returns above; this covers a value outside the enumeration.
    return {};
}

// A refused text marks the benchmark as failed with the parser's message, and an empty CourseData
// is returned so that the caller still has a value to work with.
CourseData parsed(const std::string& text, benchmark::State& state) {
    std::string error;
    auto course = CourseFile::parse(text, "bench", error);
    if (!course) state.SkipWithError(error.c_str());
    return course.value_or(CourseData{});
}

void BM_CourseReadAndGeometry(benchmark::State& state, Course which) {
    const std::string text = courseText(which);
    // Declared outside the loop so that the last pass's figures are still there for the counters.
    std::size_t triangles = 0, runs = 0;
    for (auto _ : state) {
        CourseData course = parsed(text, state);
        CourseGeometry g(course);
        // Three indices make a triangle, so 300 indices across the three meshes count as 100.
        triangles = (g.floor().indices.size() + g.walls().indices.size() + g.cup().indices.size()) / 3;
        runs = g.wallRuns().size();
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["wall_runs"] = static_cast<double>(runs);
}
// The first P1 is the label in the benchmark's name, the second the enumerator passed as which.
BENCHMARK_CAPTURE(BM_CourseReadAndGeometry, P1, P1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CourseReadAndGeometry, LargestFloor, LargestFloor)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CourseReadAndGeometry, LongestOutline, LongestOutline)->Unit(benchmark::kMillisecond);

void BM_CourseInstantiate(benchmark::State& state, Course which) {
    // Parsed once, before the loop, so reading the text is not part of the instantiation figure.
    const CourseData course = parsed(courseText(which), state);
    for (auto _ : state) {
        state.PauseTiming();
        // A new pair for each pass, so that objects and colliders do not pile up from one to the
        // next. The world is handed a plain pointer to the physics world, which therefore has to
        // outlive it.
        auto physics = std::make_unique<PhysicsWorld>();
        auto world = std::make_unique<World>(WallClock::Mode::Manual);
        world->addSystem(*physics);
        world->setService<PhysicsWorld>(physics.get());
        state.ResumeTiming();
        GameObject& root = world->createObject("P60(Clone)");
        CourseBuilder::build(*world, root, course);
        // Stepped directly rather than through a world frame, so the figure contains exactly one
        // step.
        physics->fixedStep(*world, 0.02);
        // Teardown is left out of the timing. The timer has to be running again at the end of the
        // body, because the next pass begins by pausing it.
        state.PauseTiming();
        world.reset();  // before the physics world it uses
        physics.reset();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_CourseInstantiate, P1, P1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CourseInstantiate, LargestFloor, LargestFloor)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CourseInstantiate, LongestOutline, LongestOutline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hoyo

BENCHMARK_MAIN();

/*
 * Checks work handed from a routine to a worker thread: frames continue meanwhile, results and
 * exceptions come back through take(), and destroying the owner waits for the worker. A promise
 * held by the test acts as a gate, so the worker stays busy exactly until the test opens it.
 */
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/BackgroundTask.h"
#include "platform/engine/Routine.h"

namespace hoyo::test {
namespace {

// A routine that hands its work to a worker and takes the result on the main thread.
class Reader : public Component {
public:
    explicit Reader(std::shared_future<void> gate) : gate_(std::move(gate)) {}
    void start() override { startCoroutine(read()); }
    std::string result;
    bool failed = false;

private:
    Routine read() {
        // The worker captures its own copy of the gate, so it does not reach into the component
        // from another thread.
        BackgroundTask<std::string> task([gate = gate_] {
            gate.wait();
            return std::string("read");
        });
        co_await until([&task] { return task.ready(); });
        result = task.take();
        BackgroundTask<int> broken([]() -> int { throw std::runtime_error("bad reply"); });
        co_await until([&broken] { return broken.ready(); });
        try {
            broken.take();
        } catch (const std::runtime_error&) {
            // Set at the very end of the routine, so the test also uses it as the sign that both
            // tasks are over.
            failed = true;
        }
    }
    std::shared_future<void> gate_;
};

TEST(BackgroundTask, FramesGoOnWhileItRunsAndTheResultArrivesOnTheMainThread) {
    World world(WallClock::Mode::Manual);
    std::promise<void> open;
    auto& reader = world.createObject("Reader").addComponent<Reader>(open.get_future().share());
    for (int i = 0; i < 5; ++i) world.frame(kFrame);
    EXPECT_TRUE(reader.result.empty()) << "the worker is still held";
    EXPECT_EQ(backgroundTasksRunning(), 1u) << "what a headless script waits for";

    // Up to 5000 rounds of at least 1 ms bound the wait to some seconds instead of hanging if the
    // routine never ends.
    open.set_value();
    // Headless frames take no time; the worker needs some.
    for (int i = 0; i < 5000 && !reader.failed; ++i) {
        world.frame(kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(reader.result, "read");
    EXPECT_TRUE(reader.failed) << "a worker's exception comes back through take()";
    EXPECT_EQ(backgroundTasksRunning(), 0u);
}

TEST(BackgroundTask, AnOwnerDestroyedMidTaskWaitsForTheWorkerQuietly) {
    std::promise<void> open;
    {
        World world(WallClock::Mode::Manual);
        world.createObject("Reader").addComponent<Reader>(open.get_future().share());
        world.frame(kFrame);
        // The gate has to open before the world goes: its destruction waits for the worker, which
        // would otherwise stay blocked.
        open.set_value();
    }  // the routine, and with it the task, goes with the world
    EXPECT_EQ(backgroundTasksRunning(), 0u);
}

}  // namespace
}  // namespace hoyo::test

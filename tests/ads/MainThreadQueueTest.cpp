#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "LogLines.h"

#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/World.h"

namespace hoyo::test {
namespace {

constexpr double kStep = 1.0 / 60.0;

// What the network controllers rely on: work posted from another thread runs on the main
// thread, at the start of the next frame, in posting order; work posted by a handler waits
// for the frame after; a handler that throws does not drop the others.
TEST(MainThreadQueue, RunsPostedWorkOnTheMainThreadInTheNextFrameInOrder) {
    LogCapture log;
    World world{WallClock::Mode::Manual};
    MainThreadQueue queue;
    world.addSystem(queue);
    std::vector<std::string> ran;
    std::vector<std::thread::id> threads;
    std::thread other([&] {
        queue.post([&] {
            ran.push_back("a@" + std::to_string(world.time().frameCount()));
            threads.push_back(std::this_thread::get_id());
            queue.post([&] { ran.push_back("again@" + std::to_string(world.time().frameCount())); });
        });
        queue.post([] { throw std::runtime_error("broken handler"); });
        queue.post([&] { ran.push_back("b@" + std::to_string(world.time().frameCount())); });
    });
    other.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs on the posting thread";
    EXPECT_EQ(queue.pending(), 3u);
    int before = world.time().frameCount();
    world.frame(kStep);
    world.frame(kStep);
    std::string f1 = std::to_string(before + 1), f2 = std::to_string(before + 2);
    EXPECT_EQ(ran, (std::vector<std::string>{"a@" + f1, "b@" + f1, "again@" + f2}));
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads[0], std::this_thread::get_id());
    EXPECT_EQ(queue.mainThread(), std::this_thread::get_id());
    EXPECT_TRUE(errorLineWith(log, {"broken handler"})) << "the handler's failure is an error line";
    EXPECT_EQ(queue.pending(), 0u);
}

}  // namespace
}  // namespace hoyo::test

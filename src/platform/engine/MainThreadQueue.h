#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/System.h"

namespace hoyo {

// Hands work from other threads (the SDK stand-ins call back on threads of their own) to
// the main thread. post() may be called from any thread; the queue is drained in
// beginFrame, the first phase of World::frame, so a handler posted during a frame runs at
// the start of the next one, before any component's start or update. The app registers
// it with the world as a system and a service; test fixtures do the same.
class MainThreadQueue : public System {
public:
    MainThreadQueue();

    void post(std::function<void()> work);
    void beginFrame(World&) override { drain(); }
    // Runs what was posted before the call; work posted while it runs waits for the next
    // drain, so a handler that posts again cannot keep a frame from ending.
    void drain();
    std::size_t pending() const;
    // The thread that made the queue, which is the one that drains it.
    std::thread::id mainThread() const { return mainThread_; }

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    std::thread::id mainThread_;
};

}  // namespace hoyo

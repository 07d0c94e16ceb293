/*
 * Collects work under a lock and runs it in posting order on the thread that calls drain.
 */
#include "platform/engine/MainThreadQueue.h"

#include <exception>
#include <utility>

#include "platform/engine/Log.h"

namespace hoyo {

MainThreadQueue::MainThreadQueue() : mainThread_(std::this_thread::get_id()) {}

void MainThreadQueue::post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

void MainThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties the queue in one step and lets the handlers run unlocked, so they can
        // post without a deadlock.
        batch.swap(queue_);
    }
    for (auto& work : batch) {
        // One failing handler must not drop the others of the batch.
        try {
            work();
        } catch (const std::exception& e) {
            Log::error(str("main-thread queue: a handler threw: ", e.what()));
        }
    }
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace hoyo

#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <future>
#include <thread>
#include <utility>

namespace hoyo {

// Tasks started and not yet finished, in the whole process. Headless scripts wait for them
// as they wait for transfers, since a headless frame takes no time at all.
std::size_t backgroundTasksRunning();

namespace detail {
std::atomic<std::size_t>& backgroundTaskCount();
}

// Counts as a running background task while it lives: an SDK's queued job holds one, so a
// headless script's `wait-net` also waits for the loads an SDK makes on its own thread.
class BackgroundWork {
public:
    BackgroundWork() { ++detail::backgroundTaskCount(); }
    ~BackgroundWork() { --detail::backgroundTaskCount(); }
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;
};

// Pure work that would cost a frame too much (decoding a large reply), run on a worker
// thread while frames go on. A routine waits with `co_await until([&] { return t.ready(); })`
// and takes the result on the main thread. Dropping the task waits for the worker.
template <class T>
class BackgroundTask {
public:
    explicit BackgroundTask(std::function<T()> work) {
        std::promise<T> promise;
        result_ = promise.get_future();
        ++detail::backgroundTaskCount();
        worker_ = std::thread([work = std::move(work), promise = std::move(promise)]() mutable {
            try {
                promise.set_value(work());
            } catch (...) {
                promise.set_exception(std::current_exception());
            }
            // Only after the result is set, so a count of 0 means every result can be taken.
            --detail::backgroundTaskCount();
        });
    }
    ~BackgroundTask() {
        if (worker_.joinable()) worker_.join();
    }
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    bool ready() const { return result_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
    // The result, or the worker's exception rethrown; once.
    T take() { return result_.get(); }

private:
    std::future<T> result_;
    std::thread worker_;
};

}  // namespace hoyo

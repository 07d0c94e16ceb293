#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace hoyo {

// What a suspended routine waits for. The scheduler resumes it in the frame phase that
// matches the kind.
struct RoutineWait {
    enum class Kind { None, Seconds, NextFrame, EndOfFrame, Until };
    Kind kind = Kind::None;
    double seconds = 0.0;       // Seconds: the duration asked for
    double resumeAt = 0.0;      // Seconds: game time at which it resumes (set by the scheduler)
    bool armed = false;         // Seconds: resumeAt has been set; NextFrame: frame noted
    std::int64_t frame = 0;     // NextFrame: the frame in which the wait began
    std::function<bool()> ready;  // Until: polled once a frame
};

// A timed sequence: a coroutine that is created suspended and runs once a component
// starts it. `co_await seconds(1.0f)`, `co_await endOfFrame()`, `co_await nextFrame()`,
// `co_await until(pred)` and `co_await otherRoutine()` suspend it.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        std::shared_ptr<bool> finished = std::make_shared<bool>(false);
        bool cancelled = false;  // stopped while it was running; freed once it suspends

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine inside another starts it under the same owner and resumes the
    // outer one after it has finished.
    struct ChildAwaiter {
        Routine& child;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() & { return ChildAwaiter{*this}; }
    ChildAwaiter operator co_await() && { return ChildAwaiter{*this}; }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

// Waits this many seconds of game time (stands still while the time scale is 0).
inline WaitAwaiter seconds(double s) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Seconds;
    w.seconds = s;
    return {std::move(w)};
}

// Resumes at the end of the current frame, after drawing.
inline WaitAwaiter endOfFrame() {
    RoutineWait w;
    w.kind = RoutineWait::Kind::EndOfFrame;
    return {std::move(w)};
}

// Resumes in the next frame, after the updates.
inline WaitAwaiter nextFrame() {
    RoutineWait w;
    w.kind = RoutineWait::Kind::NextFrame;
    return {std::move(w)};
}

// Resumes, after the updates, in the first frame in which the predicate holds.
inline WaitAwaiter until(std::function<bool()> ready) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Until;
    w.ready = std::move(ready);
    return {std::move(w)};
}

}  // namespace hoyo

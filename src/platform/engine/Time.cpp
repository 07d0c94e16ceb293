/*
 * Advances game time from measured real time and keeps a wall clock that can be set or moved. Each
 * frame clamps and scales the real duration, then reports how many fixed steps fit.
 */
#include "platform/engine/Time.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace hoyo {
namespace {

double systemSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

int Time::beginFrame(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    ++frameCount_;
    unscaledDeltaTime_ = realSeconds;
    unscaledTime_ += realSeconds;
    deltaTime_ = std::min(realSeconds, maximumDeltaTime) * timeScale_;
    time_ += deltaTime_;
    // The first frame seeds the average; later ones move it a fifth of the way, so 0.010 followed
    // by 0.020 gives 0.012.
    smoothDeltaTime_ = frameCount_ == 1 ? deltaTime_ : smoothDeltaTime_ + (deltaTime_ - smoothDeltaTime_) * 0.2;
    // Small tolerance so 0.02 steps of a 1/50 s frame do not drift by rounding.
    int steps = 0;
    // Counts on a copy, leaving fixedTime_ unchanged. From 0 with steps of 0.02, a time of 0.05
    // yields 2.
    double t = fixedTime_;
    while (t + fixedDeltaTime <= time_ + 1e-9) {
        t += fixedDeltaTime;
        ++steps;
    }
    return steps;
}

WallClock::WallClock(Mode mode) : mode_(mode), manual_(std::floor(systemSeconds())) {}

std::int64_t WallClock::now() const {
    // The tolerance keeps 60 frames of 1/60 s from reading as 0.999... seconds.
    double t = mode_ == Mode::Manual ? manual_ + 1e-6 : systemSeconds() + offset_;
    return static_cast<std::int64_t>(std::floor(t));
}

void WallClock::set(std::int64_t secondsSince1970) {
    if (mode_ == Mode::Manual)
        manual_ = static_cast<double>(secondsSince1970);
    else
        offset_ = static_cast<double>(secondsSince1970) - systemSeconds();
}

void WallClock::advance(double seconds) {
    if (mode_ == Mode::Manual)
        manual_ += seconds;
    else
        offset_ += seconds;
}

}  // namespace hoyo

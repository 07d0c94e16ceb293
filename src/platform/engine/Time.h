#pragma once

#include <cstdint>

namespace hoyo {

// Frame timing. Game time follows the time scale; at scale 0 it stands still, and so do
// fixed steps and timed waits.
class Time {
public:
    static constexpr double fixedDeltaTime = 0.02;
    static constexpr double maximumDeltaTime = 1.0 / 3.0;  // caps the fixed steps of one frame

    float deltaTime() const { return static_cast<float>(deltaTime_); }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
    float smoothDeltaTime() const { return static_cast<float>(smoothDeltaTime_); }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double fixedTime() const { return fixedTime_; }
    std::int64_t frameCount() const { return frameCount_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    // Starts a frame that took `realSeconds`; returns the number of fixed steps it needs.
    int beginFrame(double realSeconds);
    void beginFixedStep() { fixedTime_ += fixedDeltaTime; }

private:
    double deltaTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double smoothDeltaTime_ = 0.0;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    std::int64_t frameCount_ = 0;
    float timeScale_ = 1.0f;
};

// Whole seconds since 1970. In a window it follows the system clock (plus any offset a
// script set); in headless runs it is manual and advances with the fixed frame time.
class WallClock {
public:
    enum class Mode { System, Manual };

    explicit WallClock(Mode mode = Mode::System);
    Mode mode() const { return mode_; }
    std::int64_t now() const;
    void set(std::int64_t secondsSince1970);
    void advance(double seconds);

private:
    Mode mode_;
    double manual_ = 0.0;
    double offset_ = 0.0;
};

}  // namespace hoyo

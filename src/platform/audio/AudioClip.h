#pragma once

#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace hoyo {

// A sound in memory: 16-bit PCM, mono or stereo (samples interleaved left, right).
class AudioClip {
public:
    // Throws std::invalid_argument for a channel count other than 1 or 2, a rate that is
    // not positive, or a sample count that does not fill whole frames.
    AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);
    // A clip of `frames` frames of silence that holds no samples: a run that is never heard
    // keeps the lengths of its sounds without their memory.
    static AudioClip silent(std::string name, int channels, int sampleRate, std::size_t frames);
    // A clip whose samples a worker thread is still making: its length is known now, and
    // samples() waits for `made` (whose samples may turn out empty: silent).
    static AudioClip later(std::string name, int channels, int sampleRate, std::size_t frames,
                           std::shared_future<std::shared_ptr<const AudioClip>> made);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    // Empty for a silent clip, whose frames are all zero. Waits for samples still being made.
    const std::vector<std::int16_t>& samples() const { return made_.valid() ? made_.get()->samples() : samples_; }
    // Whether samples() returns without waiting.
    bool ready() const { return !made_.valid() || made_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
    std::size_t frames() const { return frames_; }
    // Length in seconds.
    double length() const { return static_cast<double>(frames()) / sampleRate_; }

private:
    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<std::int16_t> samples_;
    std::size_t frames_;
    std::shared_future<std::shared_ptr<const AudioClip>> made_;
};

}  // namespace hoyo

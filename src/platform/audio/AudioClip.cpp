/*
 * Validates a clip's format and works out its frame count. The constructor derives the count from
 * the samples, while silent() and later() start from an empty vector and take the count from the
 * caller.
 */
#include "platform/audio/AudioClip.h"

#include <stdexcept>

#include "platform/engine/Log.h"

namespace hoyo {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)), frames_(0) {
    // This comes before the modulo and division below, which would divide by zero for 0 channels.
    if (channels_ != 1 && channels_ != 2)
        throw std::invalid_argument(str("audio clip \"", name_, "\": ", channels_, " channels; only 1 or 2 are supported"));
    if (sampleRate_ <= 0) throw std::invalid_argument(str("audio clip \"", name_, "\": sample rate ", sampleRate_));
    // Five samples in stereo throw, since 5 % 2 is 1; six give 3 frames.
    if (samples_.size() % static_cast<std::size_t>(channels_) != 0)
        throw std::invalid_argument(str("audio clip \"", name_, "\": ", samples_.size(), " samples do not fill ",
                                        channels_, "-channel frames"));
    frames_ = samples_.size() / static_cast<std::size_t>(channels_);
}

AudioClip AudioClip::silent(std::string name, int channels, int sampleRate, std::size_t frames) {
    AudioClip clip(std::move(name), channels, sampleRate, {});
    // The constructor computed 0 frames from the empty vector, so the real length is set
    // afterwards.
    clip.frames_ = frames;
    return clip;
}

AudioClip AudioClip::later(std::string name, int channels, int sampleRate, std::size_t frames,
                           std::shared_future<std::shared_ptr<const AudioClip>> made) {
    AudioClip clip = silent(std::move(name), channels, sampleRate, frames);
    clip.made_ = std::move(made);
    return clip;
}

}  // namespace hoyo

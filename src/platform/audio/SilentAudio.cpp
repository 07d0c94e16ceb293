/*
 * Stores each voice as a start time on a clock that stands still while paused, so whether it still
 * plays is computed when asked.
 */
#include "platform/audio/SilentAudio.h"

#include "platform/audio/AudioClip.h"
#include "platform/engine/Time.h"

namespace hoyo {

// Paused at 10 with 3 already lost, this stays 7; resuming at 14 raises the total to 7, so it goes
// on from 7.
double SilentAudio::audioTime() const { return (paused() ? pausedAt_ : time_.time()) - pausedTotal_; }

Audio::Voice SilentAudio::play(std::shared_ptr<const AudioClip> clip, float, bool loop) {
    if (!clip) return 0;
    std::erase_if(voices_, [this](const auto& entry) { return ended(entry.second); });
    Voice voice = next_++;
    voices_[voice] = Playing{audioTime(), clip->length(), loop};
    return voice;
}

void SilentAudio::stop(Voice voice) { voices_.erase(voice); }

bool SilentAudio::isPlaying(Voice voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && !ended(it->second);
}

void SilentAudio::applyPause(bool paused) {
    if (paused)
        pausedAt_ = time_.time();
    else
        pausedTotal_ += time_.time() - pausedAt_;
}

}  // namespace hoyo

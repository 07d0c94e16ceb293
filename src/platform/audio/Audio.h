#pragma once

#include <memory>

namespace hoyo {

class AudioClip;

// The sound service that audio sources play through. A voice is one playing clip; a voice
// that has ended or was stopped reads as not playing, and ids are never reused.
class Audio {
public:
    using Voice = int;  // 0: none

    virtual ~Audio() = default;

    // Volume is clamped to 0..1. A looping voice plays until stopped.
    virtual Voice play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) = 0;
    virtual void stop(Voice voice) = 0;
    // A voice held by the global pause still counts as playing.
    virtual bool isPlaying(Voice voice) const = 0;

    // Holds every voice, and those started while paused, until the pause is lifted.
    void setPaused(bool paused) {
        if (paused == paused_) return;
        paused_ = paused;
        applyPause(paused);
    }
    bool paused() const { return paused_; }

protected:
    virtual void applyPause(bool paused) = 0;

private:
    bool paused_ = false;
};

}  // namespace hoyo

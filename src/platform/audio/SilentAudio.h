#pragma once

#include <map>

#include "platform/audio/Audio.h"

namespace hoyo {

class Time;

// The audio of headless runs: plays nothing, but a voice stays playing for its clip's
// length of game time (forever when looping), held while paused, so game logic sees the
// same states as with a real device.
class SilentAudio : public Audio {
public:
    explicit SilentAudio(const Time& time) : time_(time) {}

    Voice play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
    void stop(Voice voice) override;
    bool isPlaying(Voice voice) const override;
    std::size_t voiceCount() const { return voices_.size(); }

protected:
    void applyPause(bool paused) override;

private:
    struct Playing {
        double start = 0.0;
        double length = 0.0;
        bool loop = false;
    };
    // Game time minus the time spent paused: what the voices have heard.
    double audioTime() const;
    bool ended(const Playing& p) const { return !p.loop && audioTime() - p.start >= p.length; }

    const Time& time_;
    std::map<Voice, Playing> voices_;
    Voice next_ = 1;
    double pausedAt_ = 0.0;
    double pausedTotal_ = 0.0;
};

}  // namespace hoyo

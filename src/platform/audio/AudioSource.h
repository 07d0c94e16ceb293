#pragma once

#include <memory>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/engine/Component.h"

namespace hoyo {

class AudioClip;

// A sound source on an object, played through the world's Audio service (none: silence).
// clip, loop and volume are read when play() starts the clip. Disabling the source or
// destroying its object stops it.
class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;
    bool playOnAwake = false;  // plays the clip whenever the source becomes enabled

    // Starts the clip from its beginning, cutting off the previous play of it.
    void play();
    // Stops the clip and every one-shot of this source.
    void stop();
    // True while the clip or a one-shot of this source plays (or is held by the pause).
    bool isPlaying() const;
    // Plays another clip over whatever this source plays, once, leaving clip alone.
    void playOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);

    void onEnable() override;
    void onDisable() override;

private:
    Audio* audio() const;

    Audio::Voice voice_ = 0;
    std::vector<Audio::Voice> oneShots_;
};

}  // namespace hoyo

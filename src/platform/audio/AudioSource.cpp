/*
 * Turns play and stop requests into voices of the Audio service, remembering one voice for the
 * main clip and a list for the one-shots. Without the service each call does nothing and
 * isPlaying() is false.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/engine/World.h"

namespace hoyo {

Audio* AudioSource::audio() const { return world().service<Audio>(); }

void AudioSource::play() {
    Audio* a = audio();
    if (!a || !clip) return;
    // voice_ is 0 before the first play and after stop().
    a->stop(voice_);
    voice_ = a->play(clip, volume, loop);
}

void AudioSource::stop() {
    Audio* a = audio();
    if (!a) return;
    a->stop(voice_);
    voice_ = 0;
    for (Audio::Voice v : oneShots_) a->stop(v);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    Audio* a = audio();
    if (!a) return false;
    return a->isPlaying(voice_) || std::any_of(oneShots_.begin(), oneShots_.end(), [a](Audio::Voice v) {
               return a->isPlaying(v);
           });
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    Audio* a = audio();
    if (!a || !oneShot) return;
    // Finished one-shots are dropped here, so the list does not grow with each sound played.
    std::erase_if(oneShots_, [a](Audio::Voice v) { return !a->isPlaying(v); });
    // A returned 0 means no voice was started, so it is not kept.
    if (Audio::Voice v = a->play(std::move(oneShot), volume * volumeScale, false)) oneShots_.push_back(v);
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

}  // namespace hoyo

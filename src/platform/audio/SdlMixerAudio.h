#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/SilentAudio.h"

struct Mix_Chunk;

namespace hoyo {

class Time;

// Sound through SDL_mixer. The device is opened once, by the first instance; when it cannot
// be opened (no sound card, no server) a warning is logged and this plays silently with the
// states of SilentAudio, so the game goes on.
class SdlMixerAudio : public Audio {
public:
    static constexpr int kChannels = 32;

    explicit SdlMixerAudio(const Time& time);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    bool isOpen() const { return open_; }
    Voice play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
    void stop(Voice voice) override;
    bool isPlaying(Voice voice) const override;

protected:
    void applyPause(bool paused) override;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    // A clip converted to the device's format; the clip is held so its address stays unique.
    struct Converted {
        std::shared_ptr<const AudioClip> clip;
        std::vector<unsigned char> pcm;
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
    };

    bool openDevice();
    Mix_Chunk* chunkFor(const std::shared_ptr<const AudioClip>& clip);
    int channelOf(Voice voice) const;

    SilentAudio fallback_;
    bool open_ = false;
    int rate_ = 0;
    unsigned short format_ = 0;
    int deviceChannels_ = 0;
    std::unordered_map<const AudioClip*, Converted> chunks_;
    std::vector<Voice> channelVoice_;  // the voice each mixer channel last started
    Voice next_ = 1;
};

}  // namespace hoyo

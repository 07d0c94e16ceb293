#pragma once

#include <future>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/SilentAudio.h"
#include "platform/engine/System.h"

struct Mix_Chunk;

namespace hoyo {

struct MixerLibrary;

class Time;

// Sound through SDL_mixer. The device is opened once, by the first instance; when it cannot
// be opened (no sound card, no server) a warning is logged and this plays silently with the
// states of SilentAudio, so the game goes on.
//
// The device is probed on a worker thread (finding that there is none takes about 120 ms),
// so the first frame does not wait for it. Until the probe ends, voices keep SilentAudio's
// states; then the ones still playing (the music loop, a sound that has not had its length
// yet) start on the device from their beginning, and the others are left out. Registered as
// a system, it looks for the end of the probe at the start of every frame.
class SdlMixerAudio : public Audio, public System {
public:
    static constexpr int kChannels = 32;
    static constexpr int kRate = 44100;
    static constexpr int kBufferFrames = 1024;

    // The probe starts once `holdProbe` is ready, when one is given (tests hold it to play
    // voices before the device is there).
    explicit SdlMixerAudio(const Time& time, std::shared_future<void> holdProbe = {});
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    // Waits for the probe if it is still running.
    bool isOpen();
    // Whether the probe has ended (the device is open or known to be missing).
    bool probed() const { return !opening_.valid(); }
    // Becomes true when the probe opens the device, false when it finds none: until then
    // nobody knows whether a sound will be heard.
    std::shared_future<bool> deviceOpens() const { return opens_; }
    Voice play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
    void stop(Voice voice) override;
    bool isPlaying(Voice voice) const override;
    void beginFrame(World&) override { adoptIfProbed(false); }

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

    // A voice asked for while the probe runs, to start on the device if it still plays then.
    struct Early {
        Voice voice = 0;
        std::shared_ptr<const AudioClip> clip;
        float volume = 1.0f;
        bool loop = false;
    };

    // On the worker thread; the main thread reads the format only once the future is ready.
    bool openDevice();
    // On the main thread: takes the probe's result once it has one (waiting for it when
    // `wait`), and starts the early voices that still play.
    void adoptIfProbed(bool wait);
    Voice start(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, Voice voice);
    Mix_Chunk* chunkFor(const std::shared_ptr<const AudioClip>& clip);
    int channelOf(Voice voice) const;

    // Voices before the probe ends, and for good when there is no device.
    SilentAudio fallback_;
    // Set by the probe once the device is open (read, like the format, after it ends).
    const MixerLibrary* mix_ = nullptr;
    std::future<bool> opening_;
    std::shared_future<bool> opens_;
    std::vector<Early> early_;
    Voice issued_ = 0;  // the last id the fallback gave during the probe
    bool open_ = false;
    int rate_ = 0;
    unsigned short format_ = 0;
    int deviceChannels_ = 0;
    std::unordered_map<const AudioClip*, Converted> chunks_;
    std::vector<Voice> channelVoice_;  // the voice each mixer channel last started
    Voice next_ = 1;
};

}  // namespace hoyo

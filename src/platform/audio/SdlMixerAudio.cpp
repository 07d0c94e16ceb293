/*
 * Plays clips through SDL_mixer once a worker thread has opened the device, and through a silent
 * fallback until then or when there is none. Voices started while the probe runs are also noted in
 * early_, and adoptIfProbed() moves those still playing to real channels under the same ids. Calls
 * that start, stop or pause sounds first check whether the probe has finished. From then on
 * channelVoice_ links each mixer channel to the voice it plays.
 */
#include "platform/audio/SdlMixerAudio.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>

#include <SDL2/SDL.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MixerLibrary.h"
#include "platform/engine/Log.h"

namespace hoyo {
namespace {

// One device per process: SDL_mixer's channels are global.
std::atomic<bool> gDeviceTaken{false};

}  // namespace

// Chunks exist only once the device is open, so SDL_mixer is loaded.
void SdlMixerAudio::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    std::string unused;
    MixerLibrary::get(unused)->FreeChunk(chunk);
}

SdlMixerAudio::SdlMixerAudio(const Time& time, std::shared_future<void> holdProbe) : fallback_(time) {
    auto opens = std::make_shared<std::promise<bool>>();
    opens_ = opens->get_future().share();
    // exchange() claims the device and reports an earlier claim in one step, so two instances
    // cannot both take it. The loser starts no probe and stays with the fallback.
    if (gDeviceTaken.exchange(true)) {
        Log::warning("audio: the sound device is already open; this audio plays silently");
        opens->set_value(false);
        return;
    }
    opening_ = std::async(std::launch::async, [this, holdProbe, opens] {
        // The caller can delay the probe until this future is ready.
        if (holdProbe.valid()) holdProbe.wait();
        bool opened = openDevice();
        opens->set_value(opened);
        // SDL keeps its error text in storage of this thread, which ends here.
        SDL_TLSCleanup();
        return opened;
    });
}

bool SdlMixerAudio::isOpen() {
    adoptIfProbed(true);
    return open_;
}

void SdlMixerAudio::adoptIfProbed(bool wait) {
    // opening_ is valid only until its result is taken, so the adoption below happens once.
    if (!opening_.valid()) return;
    if (!wait && opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    // get() also makes the worker's writes, such as mix_ and rate_, visible to this thread; they
    // must not be used before it.
    open_ = opening_.get();
    std::vector<Early> early = std::move(early_);
    early_.clear();
    if (!open_) {
        // Gives up the claim, so a later instance can try the device again.
        gDeviceTaken = false;
        return;  // the early voices go on in the fallback, which keeps their states
    }
    // Ids go on from the fallback's, so a voice the game holds keeps meaning the same sound.
    next_ = std::max(next_, issued_ + 1);
    for (const Early& e : early) {
        // The sound starts from its beginning on the device. One that ended or was stopped in the
        // meantime is not revived.
        if (fallback_.isPlaying(e.voice)) start(e.clip, e.volume, e.loop, e.voice);
        fallback_.stop(e.voice);
    }
    if (paused()) mix_->Pause(-1);
}

// Runs on the probe's worker thread. Each failure after the audio subsystem is initialised goes
// through fail(), which shuts it down again to balance that call.
bool SdlMixerAudio::openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(str("audio: no sound device (", SDL_GetError(), "); playing silently"));
        return false;
    }
    auto fail = [](const std::string& why) {
        Log::warning(str("audio: the sound device cannot be opened (", why, "); playing silently"));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    };
    // SDL's own open first: without a device, SDL_mixer and its codecs are never loaded.
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) return fail(SDL_GetError());
    // This open was only a test; the device is released so that the mixer can open it itself.
    SDL_CloseAudioDevice(device);
    std::string problem;
    const MixerLibrary* mix = MixerLibrary::get(problem);
    if (!mix) return fail(problem);
    if (mix->OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) return fail(SDL_GetError());
    mix_ = mix;
    // The device may run in another format than the one requested, so clips are converted to what
    // is reported here.
    mix_->QuerySpec(&rate_, &format_, &deviceChannels_);
    mix_->AllocateChannels(kChannels);
    // Indexed by channel; 0 means no voice.
    channelVoice_.assign(kChannels, 0);
    Log::info(str("audio: ", SDL_GetCurrentAudioDriver(), " device at ", rate_, " Hz, ", deviceChannels_, " channels"));
    return true;
}

// Waits for the probe first, since its thread uses this object. Playback then halts before the
// chunks are freed, and they are freed while the mixer is still open. The claim is given up last,
// once the device is closed.
SdlMixerAudio::~SdlMixerAudio() {
    adoptIfProbed(true);
    if (!open_) return;
    mix_->HaltChannel(-1);
    chunks_.clear();
    mix_->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gDeviceTaken = false;
}

Mix_Chunk* SdlMixerAudio::chunkFor(const std::shared_ptr<const AudioClip>& clip) {
    // Keyed by the clip's address, so a clip is converted at its first play and reused afterwards.
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk.get();
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), clip->sampleRate(), format_,
                          static_cast<Uint8>(deviceChannels_), rate_) < 0) {
        Log::warning(str("audio: clip \"", clip->name(), "\" cannot be converted (", SDL_GetError(), ")"));
        return nullptr;
    }
    Converted converted{clip, {}, nullptr};
    // A silent clip holds no samples: its frames are zeros, which the resize gives.
    const std::vector<std::int16_t>& samples = clip->samples();
    const std::size_t count = clip->frames() * static_cast<std::size_t>(clip->channels());
    cvt.len = static_cast<int>(count * sizeof(std::int16_t));
    // SDL converts in place, so the buffer needs room for the largest intermediate size. One
    // second of mono at 44100 Hz is 88200 bytes, and turning it into stereo alone needs 176400.
    converted.pcm.resize(static_cast<std::size_t>(cvt.len) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    // Copies no more than the clip holds or the buffer expects; for an empty clip it copies
    // nothing.
    std::memcpy(converted.pcm.data(), samples.data(), std::min(samples.size(), count) * sizeof(std::int16_t));
    cvt.buf = converted.pcm.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::warning(str("audio: clip \"", clip->name(), "\" cannot be converted (", SDL_GetError(), ")"));
        return nullptr;
    }
    Uint32 bytes = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
    // QuickLoad_RAW does not copy the data, so the PCM buffer must live as long as the chunk; both
    // go into the same entry.
    converted.chunk.reset(mix_->QuickLoad_RAW(converted.pcm.data(), bytes));
    if (!converted.chunk) return nullptr;
    Mix_Chunk* chunk = converted.chunk.get();
    chunks_.emplace(clip.get(), std::move(converted));
    return chunk;
}

Audio::Voice SdlMixerAudio::play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    adoptIfProbed(false);
    // The probe is still running: the fallback issues the voice and keeps its state, and early_
    // keeps what is needed to start it on the device later.
    if (opening_.valid()) {
        if (!clip || clip->frames() == 0) return 0;
        Voice voice = fallback_.play(clip, volume, loop);
        issued_ = std::max(issued_, voice);
        // Voices that have already ended need no move to the device, so their records and clips
        // are let go.
        std::erase_if(early_, [this](const Early& e) { return !fallback_.isPlaying(e.voice); });
        early_.push_back(Early{voice, std::move(clip), volume, loop});
        return voice;
    }
    if (!open_) return fallback_.play(std::move(clip), volume, loop);
    if (!clip || clip->frames() == 0) return 0;
    return start(clip, volume, loop, next_++);
}

Audio::Voice SdlMixerAudio::start(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, Voice voice) {
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return 0;
    // Channel -1 asks for any free one. The last argument counts repeats: -1 loops forever, 0
    // plays once.
    int channel = mix_->PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0;  // every channel busy: the sound is dropped
    // A channel keeps its volume from the sound before, so it is set for each one. A volume of 0.5
    // becomes 64 of 128.
    mix_->Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // The pause acts on channels already playing, so a sound started during it must be held
    // separately.
    if (paused()) mix_->Pause(channel);
    // Replaces the id of the sound that used this channel before, which from now on counts as
    // ended.
    channelVoice_[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

int SdlMixerAudio::channelOf(Voice voice) const {
    // 0 also marks unused channels, so searching for it would find one of those.
    if (voice == 0) return -1;
    auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
    return it == channelVoice_.end() ? -1 : static_cast<int>(it - channelVoice_.begin());
}

void SdlMixerAudio::stop(Voice voice) {
    adoptIfProbed(false);
    if (opening_.valid()) std::erase_if(early_, [voice](const Early& e) { return e.voice == voice; });
    if (!open_) return fallback_.stop(voice);
    int channel = channelOf(voice);
    if (channel < 0) return;
    mix_->HaltChannel(channel);
    // Forgets the id, so a second stop() of this voice finds no channel.
    channelVoice_[static_cast<std::size_t>(channel)] = 0;
}

// Being const, this cannot adopt a finished probe; the fallback answers until another call does.
// SDL_mixer counts a paused channel as playing, so a held sound still gives true.
bool SdlMixerAudio::isPlaying(Voice voice) const {
    if (!open_) return fallback_.isPlaying(voice);
    int channel = channelOf(voice);
    return channel >= 0 && mix_->Playing(channel) != 0;
}

void SdlMixerAudio::applyPause(bool paused) {
    adoptIfProbed(false);
    // While the probe runs the pause goes to the fallback, and adoption applies it to the device.
    if (!open_) return fallback_.setPaused(paused);
    if (paused)
        mix_->Pause(-1);
    else
        mix_->Resume(-1);
}

}  // namespace hoyo

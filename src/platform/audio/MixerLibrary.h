#pragma once

#include <SDL2/SDL_mixer.h>

#include <string>

namespace hoyo {

// SDL_mixer opened once a sound device is known to be there, not linked: without a device
// (a server, a headless run) neither it nor the sixteen codec libraries behind it are
// loaded, which saves a start-up about 5 ms and the process about 3 MB.
struct MixerLibrary {
    decltype(&Mix_OpenAudio) OpenAudio;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_QuerySpec) QuerySpec;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_PlayChannel) PlayChannel;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_Playing) Playing;
    decltype(&Mix_Volume) Volume;
    decltype(&Mix_Pause) Pause;
    decltype(&Mix_Resume) Resume;

    // The library, opened once for the whole process; null when it cannot be, with the
    // reason in `problem`.
    static const MixerLibrary* get(std::string& problem);
};

}  // namespace hoyo

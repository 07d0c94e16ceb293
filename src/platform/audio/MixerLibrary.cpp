/*
 * Loads SDL_mixer at run time and fills a table of its functions. The first call to get() does the
 * work, and later calls return the same table or the same failure.
 */
#include "platform/audio/MixerLibrary.h"

#include <dlfcn.h>

#include <algorithm>
#include <iterator>
#include <mutex>
#include <type_traits>

namespace hoyo {
namespace {

constexpr const char* kFile = "libSDL2_mixer-2.0.so.0";

struct Opened {
    MixerLibrary library{};
    bool ok = false;
    std::string problem;
};

Opened open() {
    Opened o;
    // Kept open for the process: SDL_mixer's channels are process-wide.
    void* handle = dlopen(kFile, RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
        // dlerror() clears its message when read, so it is called once and the result kept.
        const char* why = dlerror();
        o.problem = std::string(kFile) + " cannot be loaded (" + (why ? why : "not found") + ")";
        return o;
    }
    // Stores the symbol in the given field, taking the pointer type from the field itself. Only
    // the first missing name is recorded as the problem.
    auto resolve = [&](const char* name, auto& fn) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
        if (!fn && o.problem.empty()) o.problem = std::string(kFile) + " has no " + name;
        return fn != nullptr;
    };
    MixerLibrary& m = o.library;
    // Every entry point is looked up (a braced list is evaluated in order, none skipped).
    const bool found[] = {resolve("Mix_OpenAudio", m.OpenAudio),         resolve("Mix_CloseAudio", m.CloseAudio),
                          resolve("Mix_QuerySpec", m.QuerySpec),         resolve("Mix_AllocateChannels", m.AllocateChannels),
                          resolve("Mix_QuickLoad_RAW", m.QuickLoad_RAW), resolve("Mix_FreeChunk", m.FreeChunk),
                          resolve("Mix_PlayChannel", m.PlayChannel),     resolve("Mix_HaltChannel", m.HaltChannel),
                          resolve("Mix_Playing", m.Playing),             resolve("Mix_Volume", m.Volume),
                          resolve("Mix_Pause", m.Pause),                 resolve("Mix_Resume", m.Resume)};
    // A table with even one missing function counts as a failure, so callers need not test single
    // pointers.
    o.ok = std::all_of(std::begin(found), std::end(found), [](bool f) { return f; });
    return o;
}

}  // namespace

// call_once makes simultaneous first calls from several threads wait for one load. A failure is
// not retried. The pointer refers to a static, so callers must not free it, and `problem` is left
// untouched on success.
const MixerLibrary* MixerLibrary::get(std::string& problem) {
    static std::once_flag once;
    static Opened opened;
    std::call_once(once, [] { opened = open(); });
    if (!opened.ok) {
        problem = opened.problem;
        return nullptr;
    }
    return &opened.library;
}

}  // namespace hoyo

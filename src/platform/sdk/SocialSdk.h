#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "platform/sdk/SdkProfile.h"

namespace hoyo {

// Desktop stand-in of the social network's SDK: initialisation, app activation and app
// events, recorded to the log and the journal. Like the real one, logging an app event
// before initialisation fails.
//
// The real SDK finishes its initialisation and reports its screens from a thread of its
// own and posts the handlers to the main thread. The stand-in has no thread: it calls the
// handlers synchronously, inside the call that causes them (`init`, `showScreen`,
// `closeScreen`), on the caller's thread. Its only callers are the game's components and
// tests, so that is the main thread, and a handler never runs during another frame step.
class SocialSdk {
public:
    using InitHandler = std::function<void()>;
    // Called with false when the SDK's own screens cover the game, true when they give it back.
    using HideHandler = std::function<void(bool isGameShown)>;

    // Takes the profile and forgets the initialisation and the handlers.
    static void configure(const SdkProfile& profile);
    // Initialises without handlers (the app, before any scene exists).
    static void init();
    // Initialises (unless the profile says it fails), keeps onHide for the screens to come,
    // then calls onInit; once initialised, the profile's screens at initialisation follow.
    static void init(InitHandler onInit, HideHandler onHide);
    static bool isInitialized();
    // Throws std::runtime_error when not initialised.
    static void activateApp();
    // Throws std::runtime_error when not initialised or when the profile says it fails.
    static void logAppEvent(const std::string& name);

    // The SDK's own screen (a login, a share dialog) covers the game, or goes: each calls
    // the hide handler given to init, if any, with false or true.
    static void showScreen();
    static void closeScreen();

private:
    static void callHide(bool isGameShown);

    static std::mutex mutex_;
    static SdkProfile profile_;
    static bool initialized_;
    static HideHandler onHide_;
};

}  // namespace hoyo

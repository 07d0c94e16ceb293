/*
 * Simulates the life cycle of an SDK with static state behind one mutex: `configure` resets it,
 * `init` sets the initialised flag, and `activateApp` and `logAppEvent` throw until that has
 * happened. The lock is held just long enough to read or change the state; logging, journal
 * entries and handler calls come after it is released.
 */
#include "platform/sdk/SocialSdk.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/sdk/EventJournal.h"

namespace hoyo {

std::mutex SocialSdk::mutex_;
SdkProfile SocialSdk::profile_;
bool SocialSdk::initialized_ = false;
SocialSdk::HideHandler SocialSdk::onHide_;

void SocialSdk::configure(const SdkProfile& profile) {
    std::lock_guard lock(mutex_);
    profile_ = profile;
    initialized_ = false;
    onHide_ = nullptr;
}

void SocialSdk::init() { init(nullptr, nullptr); }

void SocialSdk::init(InitHandler onInit, HideHandler onHide) {
    std::vector<bool> screens;
    bool initialized;
    {
        std::lock_guard lock(mutex_);
        // An empty handler leaves the earlier one in place, so a later `init()` without arguments
        // does not drop it.
        if (onHide) onHide_ = std::move(onHide);
        if (!profile_.socialInitFails) initialized_ = true;
        initialized = initialized_;
        // Copied because the loop below runs without the lock, and a handler may call `configure`,
        // which replaces the profile.
        if (initialized) screens = profile_.socialScreensAtInit;
    }
    // `onInit` is called after a failure too, so it has to ask `isInitialized` for the outcome.
    // `screens` is then still empty and no hide call follows.
    Log::info(initialized ? "social SDK: initialised" : "social SDK: initialisation failed");
    // Handlers run outside the lock: they call back into the SDK.
    if (onInit) onInit();
    for (bool shown : screens) callHide(shown);
}

bool SocialSdk::isInitialized() {
    std::lock_guard lock(mutex_);
    return initialized_;
}

void SocialSdk::activateApp() {
    {
        std::lock_guard lock(mutex_);
        if (!initialized_) throw std::runtime_error("social SDK: activateApp before init");
    }
    Log::info("social SDK: app activated");
    EventJournal::record("social", "fb_mobile_activate_app");
}

void SocialSdk::logAppEvent(const std::string& name) {
    {
        std::lock_guard lock(mutex_);
        if (!initialized_) throw std::runtime_error("social SDK: the SDK has not been initialised");
        if (profile_.socialLoggerThrows) throw std::runtime_error("social SDK: the app-event logger failed");
    }
    Log::info(str("social SDK: app event ", name));
    EventJournal::record("social", name);
}

void SocialSdk::showScreen() { callHide(false); }

void SocialSdk::closeScreen() { callHide(true); }

void SocialSdk::callHide(bool isGameShown) {
    HideHandler handler;
    {
        std::lock_guard lock(mutex_);
        // Calling a copy leaves the mutex, which is not recursive, free for a handler that calls
        // back in. It also keeps the function alive if that handler replaces `onHide_`.
        handler = onHide_;
    }
    Log::info(isGameShown ? "social SDK: its screen gives the game back" : "social SDK: its screen covers the game");
    if (handler) handler(isGameShown);
}

}  // namespace hoyo

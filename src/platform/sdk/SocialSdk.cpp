#include "platform/sdk/SocialSdk.h"

#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/sdk/EventJournal.h"

namespace hoyo {

std::mutex SocialSdk::mutex_;
SdkProfile SocialSdk::profile_;
bool SocialSdk::initialized_ = false;

void SocialSdk::configure(const SdkProfile& profile) {
    std::lock_guard lock(mutex_);
    profile_ = profile;
    initialized_ = false;
}

void SocialSdk::init() {
    std::lock_guard lock(mutex_);
    initialized_ = true;
    Log::info("social SDK: initialised");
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

}  // namespace hoyo

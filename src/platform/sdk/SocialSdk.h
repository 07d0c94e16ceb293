#pragma once

#include <mutex>
#include <string>

#include "platform/sdk/SdkProfile.h"

namespace hoyo {

// Desktop stand-in of the social network's SDK: initialisation, app activation and app
// events, recorded to the log and the journal. Like the real one, logging an app event
// before initialisation fails.
class SocialSdk {
public:
    static void configure(const SdkProfile& profile);
    static void init();
    static bool isInitialized();
    static void activateApp();
    // Throws std::runtime_error when not initialised or when the profile says it fails.
    static void logAppEvent(const std::string& name);

private:
    static std::mutex mutex_;
    static SdkProfile profile_;
    static bool initialized_;
};

}  // namespace hoyo

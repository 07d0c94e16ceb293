#include "platform/sdk/SdkProfile.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace hoyo {

SdkProfile SdkProfile::load(const std::filesystem::path& file) {
    SdkProfile profile;
    std::ifstream in(file);
    if (!in) return profile;
    try {
        auto j = nlohmann::json::parse(in);
        auto analytics = j.value("analytics", nlohmann::json::object());
        auto social = j.value("social", nlohmann::json::object());
        profile.analyticsDependencyStatus = analytics.value("dependencyStatus", profile.analyticsDependencyStatus);
        profile.analyticsLoggerThrows = analytics.value("loggerThrows", profile.analyticsLoggerThrows);
        profile.socialLoggerThrows = social.value("loggerThrows", profile.socialLoggerThrows);
    } catch (const std::exception& ex) {
        Log::error(str("the SDK profile ", file.string(), " cannot be read (", ex.what(), "); using the defaults"));
        return SdkProfile{};
    }
    return profile;
}

}  // namespace hoyo

#include "analytics/MyAnalytic.h"

#include <cstdio>
#include <cstdlib>

#include "platform/engine/Log.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/SocialSdk.h"

namespace hoyo {
namespace {

// One shared completion handler for every check; it runs on the service's worker thread
// and touches only the log and the service.
void onDependencies(DependencyStatus status) {
    if (status == DependencyStatus::Available) {
        AnalyticsService::defaultInstance();
        return;
    }
    Log::error(str("Could not resolve all analytics service dependencies: ", dependencyStatusName(status)));
}

}  // namespace

void MyAnalytic::start() { AnalyticsService::checkAndFixDependenciesAsync(onDependencies); }

std::string MyAnalytic::eventName(int nivel) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%02lld", std::llabs(static_cast<long long>(nivel)));
    return std::string("LevelFinished_") + (nivel < 0 ? "-" : "") + digits;
}

void MyAnalytic::LevelFinished(int nivel) { SendEvent(eventName(nivel)); }

void MyAnalytic::SendEvent(const std::string& msg) {
    try {
        AnalyticsService::logEvent(msg);
        SocialSdk::logAppEvent(msg);
    } catch (const std::exception& ex) {
        Log::info(ex.what());
    }
}

}  // namespace hoyo

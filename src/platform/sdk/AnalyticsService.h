#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdk/SdkProfile.h"

namespace hoyo {

// The analytics service's dependency states, in the service's own order.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

const char* dependencyStatusName(DependencyStatus status);
DependencyStatus dependencyStatusFromName(const std::string& name);

// Desktop stand-in of the phone's analytics service. Like the real one, its dependency
// check completes on a worker thread; events are written to the log and the journal.
class AnalyticsService {
public:
    static void configure(const SdkProfile& profile);
    // Runs the check on a worker thread and calls `done` there with the status.
    static void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    // Brings the service up (the real one creates its default app instance).
    static void defaultInstance();
    static bool started();
    // Throws std::runtime_error when the profile says the logger fails.
    static void logEvent(const std::string& name);
    // Waits for running checks (tests, shutdown).
    static void joinChecks();

private:
    static std::mutex mutex_;
    static SdkProfile profile_;
    static bool started_;
    static std::vector<std::thread> checks_;
};

}  // namespace hoyo

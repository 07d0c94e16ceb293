/*
 * Keeps one process-wide analytics state behind a single mutex: a profile, a started flag and the
 * threads of the dependency checks. The profile given to configure decides which status a check
 * reports and whether logging an event throws. An event that gets past that check goes to the log
 * first and then to the journal. Check threads pile up until joinChecks collects them.
 */
#include "platform/sdk/AnalyticsService.h"

#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/sdk/EventJournal.h"

namespace hoyo {

std::mutex AnalyticsService::mutex_;
SdkProfile AnalyticsService::profile_;
bool AnalyticsService::started_ = false;
std::vector<std::thread> AnalyticsService::checks_;

namespace {

// Indexed by the enumerator's value, so the order must match DependencyStatus: value 3 gives
// "UnavailableMissing".
constexpr const char* kStatusNames[] = {
    "Available",
    "UnavailableDisabled",
    "UnavailableInvalid",
    "UnavailableMissing",
    "UnavailablePermission",
    "UnavailableUpdateRequired",
    "UnavailableUpdating",
    "UnavailableOther",
};

}  // namespace

const char* dependencyStatusName(DependencyStatus status) { return kStatusNames[static_cast<int>(status)]; }

DependencyStatus dependencyStatusFromName(const std::string& name) {
    for (int i = 0; i < 8; ++i)
        if (name == kStatusNames[i]) return static_cast<DependencyStatus>(i);
    // Unlisted text, an empty name or different letter case all end here.
    return DependencyStatus::UnavailableOther;
}

void AnalyticsService::configure(const SdkProfile& profile) {
    std::lock_guard lock(mutex_);
    profile_ = profile;
    started_ = false;
}

void AnalyticsService::checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    std::lock_guard lock(mutex_);
    // Read before the thread starts, so a later configure does not change a check already under
    // way.
    DependencyStatus status = dependencyStatusFromName(profile_.analyticsDependencyStatus);
    checks_.emplace_back([status, done = std::move(done)] { done(status); });
}

void AnalyticsService::defaultInstance() {
    std::lock_guard lock(mutex_);
    if (!started_) Log::info("analytics service: default app instance created");
    started_ = true;
}

bool AnalyticsService::started() {
    std::lock_guard lock(mutex_);
    return started_;
}

void AnalyticsService::logEvent(const std::string& name) {
    {
        std::lock_guard lock(mutex_);
        if (profile_.analyticsLoggerThrows) throw std::runtime_error("analytics service: the event logger failed");
    }
    Log::info(str("analytics service: event ", name));
    EventJournal::record("analytics", name);
}

void AnalyticsService::joinChecks() {
    std::vector<std::thread> running;
    {
        std::lock_guard lock(mutex_);
        // The threads are joined without the lock, because a `done` callback that calls back into
        // the service needs the mutex to finish.
        running.swap(checks_);
    }
    for (auto& t : running) t.join();
}

}  // namespace hoyo

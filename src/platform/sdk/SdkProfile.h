#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace hoyo {

// How the desktop stand-ins of the phone SDKs behave, so that a person can play through
// every path and tests can force each outcome. Read from a JSON file; missing members keep
// these defaults.
struct SdkProfile {
    // Analytics service: the status its dependency check reports ("Available", or another
    // name of DependencyStatus), and whether its event logger throws.
    std::string analyticsDependencyStatus = "Available";
    bool analyticsLoggerThrows = false;
    // Social SDK: whether its app-event logger throws; whether its initialisation ends
    // with the SDK still not initialised; and the calls of the hide handler its own screens
    // make once an initialisation has succeeded (false: they cover the game, true: they
    // give it back), so a person can watch the game freeze and resume.
    bool socialLoggerThrows = false;
    bool socialInitFails = false;
    std::vector<bool> socialScreensAtInit;

    // Never throws: a missing file gives the defaults; one that is malformed, has a member
    // of the wrong type, is not a regular file, is larger than 1 MiB or nested deeper than
    // 32 levels logs an error naming the file and gives the defaults too.
    static SdkProfile load(const std::filesystem::path& file);
};

}  // namespace hoyo

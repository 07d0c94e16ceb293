#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace hoyo {

// How one endpoint answers: the status, a wait before the answer, and a raw body that
// replaces the one built from the scenario (so that broken replies can be served).
struct ReplyOverride {
    int status = 200;
    std::chrono::milliseconds delay{0};
    std::optional<std::string> body;
};

// How the SDK stand-ins' load endpoint answers one network and ad format. A no-fill
// without a code gives 3 and "No fill.", the code the mobile SDKs use for it.
struct SdkReply {
    static constexpr int kNoFillCode = 3;
    bool fill = true;
    int errorCode = kNoFillCode;
    std::string errorMessage = "No fill.";
    std::chrono::milliseconds delay{0};
    long long expiresSeconds = 3600;
};

class ScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One scenario file: the app configuration, the campaigns and the reply overrides.
// Member order is kept as written, because the game reads members in order.
class Scenario {
public:
    // Throws ScenarioError with a message that names the problem.
    static Scenario load(const std::filesystem::path& file);
    static Scenario parse(const std::string& text);

    std::string description;
    std::optional<nlohmann::ordered_json> config;  // absent only when a raw body replaces it
    nlohmann::ordered_json campaigns = nlohmann::ordered_json::array();
    ReplyOverride configReply;
    ReplyOverride campaignsReply;
    // By network name ("admob", "kestrel"), then format ("banner", "interstitial",
    // "rewarded"); a pair that is not listed gets the defaults of SdkReply.
    std::map<std::string, std::map<std::string, SdkReply>> sdk;
    SdkReply sdkReply(const std::string& network, const std::string& format) const;
    // The formats the load endpoint knows.
    static bool isSdkFormat(const std::string& format);
};

}  // namespace hoyo

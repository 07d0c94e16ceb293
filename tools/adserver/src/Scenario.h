#pragma once

#include <chrono>
#include <filesystem>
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
};

}  // namespace hoyo

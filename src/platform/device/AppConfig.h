#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hoyo {

// Every setting the game leaves to its deployment, in one place. Layers, each overriding
// the one before: the defaults file (assets/config/hoyo.json), the user's "config.json" in
// the data folder, environment variables (HOYO_ plus the key in upper snake case, so
// "mediation.escenasConBanners" is HOYO_MEDIATION_ESCENAS_CON_BANNERS), then command-line
// flags. Keys are dotted paths into the JSON objects. A policy address without a scheme is
// relative to "webHost". Nothing here is secret and nothing is logged.
class AppConfig {
public:
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;

    struct Sources {
        std::filesystem::path defaultsFile;
        std::filesystem::path dataFolder;          // its "config.json" is the user's layer
        Environment environment;                   // empty: the process environment
        std::map<std::string, std::string> flags;  // key -> value from the command line; empty values are skipped
    };

    // Throws std::runtime_error when the defaults file is missing or broken (an install
    // fault), std::invalid_argument for a flag naming no setting.
    explicit AppConfig(const Sources& sources);

    // Each throws std::out_of_range for an unknown key and std::invalid_argument when the
    // setting has another type.
    std::string string(const std::string& key) const;
    int integer(const std::string& key) const;
    std::vector<std::string> stringList(const std::string& key) const;

    // Where the value in effect came from: "defaults", "config.json", the variable's name
    // or the flag ("--ad-server").
    std::string origin(const std::string& key) const;
    std::vector<std::string> keys() const;

    // Everything wrong with the layers and the values in effect, one clear line each.
    std::vector<std::string> problems() const { return problems_; }

    static std::string environmentName(const std::string& key);
    // A user file with more problems than this lists these and counts the rest.
    static constexpr std::size_t kMaxListedProblems = 50;
    static std::string flagName(const std::string& key);

private:
    struct Entry {
        nlohmann::json value;
        std::string origin;
    };

    void loadDefaults(const std::filesystem::path& file);
    void loadUserFile(const std::filesystem::path& file);
    void loadEnvironment(const Environment& environment);
    void loadFlags(const std::map<std::string, std::string>& flags);
    void resolvePolicyAddresses();
    void validate();
    void validateAddress(const std::string& key, bool baseAddress);
    // Parses text given for a setting into the setting's type, or notes a problem.
    std::optional<nlohmann::json> fromText(const std::string& key, const std::string& text, const std::string& where);
    const Entry& entry(const std::string& key) const;

    std::vector<std::string> order_;
    std::map<std::string, Entry> entries_;
    std::vector<std::string> problems_;
};

}  // namespace hoyo

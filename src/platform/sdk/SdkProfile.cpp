/*
 * Fills a profile from a JSON file on top of the struct's defaults. `load` fetches each group
 * once, then `read` copies one member at a time after checking its JSON type against the field it
 * fills. Absent groups and members are passed over, while a wrong type throws and ends up in the
 * one catch in `load`.
 */
#include "platform/sdk/SdkProfile.h"

#include <stdexcept>
#include <system_error>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/json/LocalJson.h"

namespace hoyo {
namespace {

using nlohmann::json;

// The member as an object to look into, or null when it is absent.
const json* group(const json& profile, const char* name) {
    auto it = profile.find(name);
    if (it == profile.end()) return nullptr;
    if (!it->is_object()) throw std::runtime_error(str("\"", name, "\" is not a JSON object"));
    return &*it;
}

template <class T>
void read(const json* parent, const char* groupName, const char* name, T& into) {
    // A null parent is an absent group, so its fields keep their defaults.
    if (!parent) return;
    auto it = parent->find(name);
    if (it == parent->end()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) throw std::runtime_error(str("\"", groupName, ".", name, "\" is not true or false"));
    } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
        bool fine = it->is_array();
        // For a value that is not an array, `fine` is already false and stays so. [true, 1] fails
        // at its second element; an empty list passes.
        for (const json& e : *it) fine = fine && e.is_boolean();
        if (!fine) throw std::runtime_error(str("\"", groupName, ".", name, "\" is not a list of true and false"));
    } else {
        // Types other than the two above land here and must be convertible from a JSON string;
        // std::string is the one used below.
        if (!it->is_string()) throw std::runtime_error(str("\"", groupName, ".", name, "\" is not a text"));
    }
    into = it->get<T>();
}

}  // namespace

SdkProfile SdkProfile::load(const std::filesystem::path& file) {
    SdkProfile profile;
    std::error_code ec;
    // The error_code overload reports trouble by returning false, so a failed query takes the same
    // path as a missing file.
    if (!std::filesystem::exists(file, ec)) return profile;
    try {
        // Bounded in size and depth, and only a regular file: a named pipe in its place
        // must not hang the start.
        json j = readLocalJson(file);
        if (!j.is_object()) throw std::runtime_error("it does not hold a JSON object");
        const json* analytics = group(j, "analytics");
        const json* social = group(j, "social");
        read(analytics, "analytics", "dependencyStatus", profile.analyticsDependencyStatus);
        read(analytics, "analytics", "loggerThrows", profile.analyticsLoggerThrows);
        read(social, "social", "loggerThrows", profile.socialLoggerThrows);
        read(social, "social", "initFails", profile.socialInitFails);
        read(social, "social", "screensAtInit", profile.socialScreensAtInit);
    } catch (const std::runtime_error& ex) {
        Log::error(str("the SDK profile ", file.string(), " cannot be read (", ex.what(), "); using the defaults"));
        // A fresh object rather than `profile`: if the analytics members were read and a social
        // one then had the wrong type, `profile` would mix file values with defaults.
        return SdkProfile{};
    }
    return profile;
}

}  // namespace hoyo

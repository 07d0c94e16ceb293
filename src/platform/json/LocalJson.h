#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hoyo {

// Our own JSON files (settings, SDK profiles, courses) are the user's to edit, so they are
// read with limits: a regular file of bounded size, nested no deeper than `maxDepth`, so
// that nothing which walks the document afterwards can recurse too deep.
struct LocalJsonLimits {
    std::size_t maxBytes = 1 << 20;
    int maxDepth = 32;
};

// Throws std::runtime_error with a message that fits after the file's name ("it is not
// valid JSON (...)", "it is nested deeper than 32 levels", "it is not a regular file").
nlohmann::json parseLocalJson(std::string_view text, const LocalJsonLimits& limits = {});
nlohmann::json readLocalJson(const std::filesystem::path& file, const LocalJsonLimits& limits = {});

}  // namespace hoyo

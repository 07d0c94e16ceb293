/*
 * Parses local JSON text or files under a size and a depth limit, reporting each refusal as a
 * std::runtime_error whose message says what was wrong.
 */
#include "platform/json/LocalJson.h"

#include <stdexcept>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/RegularFile.h"

namespace hoyo {
namespace {

// Thrown from inside the parser callback; being unrelated to nlohmann's exceptions, it gets its
// own handler and message.
struct TooDeep {};

}  // namespace

nlohmann::json parseLocalJson(std::string_view text, const LocalJsonLimits& limits) {
    if (text.size() > limits.maxBytes) throw std::runtime_error(str("it is larger than ", limits.maxBytes, " bytes"));
    // nlohmann's parser itself keeps its own stack; the callback stops it before the tree
    // gets deeper than the limit.
    auto guard = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        // The depth passed for a container's start counts the containers already open around it:
        // with maxDepth 1 the root arrives at 0 and passes, and a container inside it arrives at 1
        // and throws.
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= limits.maxDepth)
            throw TooDeep{};
        // Returning false would make the parser drop the value.
        return true;
    };
    try {
        return nlohmann::json::parse(text.begin(), text.end(), guard);
    } catch (const TooDeep&) {
        throw std::runtime_error(str("it is nested deeper than ", limits.maxDepth, " levels"));
    } catch (const nlohmann::json::exception& ex) {
        throw std::runtime_error(str("it is not valid JSON (", ex.what(), ")"));
    }
}

nlohmann::json readLocalJson(const std::filesystem::path& file, const LocalJsonLimits& limits) {
    std::string error;
    std::optional<std::string> text = readRegularFile(file, limits.maxBytes, error);
    if (!text) throw std::runtime_error(error);
    return parseLocalJson(*text, limits);
}

}  // namespace hoyo

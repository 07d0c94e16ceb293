#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace hoyo {

class JsonDocument;

// A read-only view of one node of a parsed JSON document, with the lenient reading rules
// the ad and campaign replies rely on. A node can also be "no node at all" (a failed
// lookup without a default), which is not the same as a node holding JSON null.
// Nodes share their document, so they stay valid however long they are kept.
//
// The replies come from a server outside our control, so the reader is built for hostile
// text: it parses without recursion in time linear in the text, refuses text larger or
// nested deeper than its limits while parsing, and nothing that walks a parsed document
// afterwards nests deeper than the limit either.
class JsonNode {
public:
    struct Limits {
        std::size_t maxBytes = 1 << 20;  // the HTTP client's cap on a reply body
        int maxDepth = 64;               // replies nest about five levels
    };

    // No node at all.
    JsonNode() = default;

    // Nodes that own a value of their own: the defaults passed to lookups.
    static JsonNode null();
    static JsonNode boolean(bool value);
    static JsonNode integer(std::int64_t value);
    static JsonNode number(double value);
    static JsonNode string(std::string_view value);

    // Parses text into a node. Empty (or blank) text gives a JSON null node; malformed text,
    // or text beyond the limits, gives nothing and a description in `error`. Never throws.
    static std::optional<JsonNode> parse(std::string_view text, std::string& error);
    static std::optional<JsonNode> parse(std::string_view text, std::string& error, const Limits& limits);

    bool exists() const { return document_ != nullptr; }
    bool isNull() const;
    bool isArray() const;
    bool isObject() const;
    bool isString() const;
    bool isNumber() const;
    bool isBool() const;

    // The member under exactly this key (also when its value is null); the fallback when the
    // key is absent or this is not an object. A key given twice counts once, with the value
    // given last.
    JsonNode get(std::string_view key) const;
    JsonNode get(std::string_view key, JsonNode fallback) const;
    template <class T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, JsonNode>)
    JsonNode get(std::string_view key, T&& fallback) const {
        JsonNode found = member(key);
        return found.exists() ? found : fallbackNode(std::forward<T>(fallback));
    }

    // Elements of an array or member values of an object; 0 for anything else.
    std::size_t count() const;
    // The children in document order: array elements, or object member values.
    std::vector<JsonNode> children() const;

    // The value as text: a string's content, a number's decimal text, "true"/"false", an
    // array's or object's JSON text; none for null or no node.
    std::optional<std::string> asString() const;
    // The text read as a number in the invariant format ("." decimals, whatever the locale),
    // truncated toward zero and held to the 32-bit range; 0 when it does not read as one.
    std::int32_t asInt() const;
    // true/false themselves; otherwise the text "true"/"false" in any case, else whether
    // there is any text at all (so the numbers 0 and 1 both read as true).
    bool asBool() const;
    // Compact JSON text of the node; empty for no node.
    std::string dump() const;

private:
    JsonNode(std::shared_ptr<const JsonDocument> document, std::uint32_t index)
        : document_(std::move(document)), index_(index) {}
    JsonNode member(std::string_view key) const;

    template <class T>
    static JsonNode fallbackNode(T&& fallback) {
        using V = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<V, bool>)
            return boolean(fallback);
        else if constexpr (std::is_integral_v<V>)
            return integer(static_cast<std::int64_t>(fallback));
        else if constexpr (std::is_floating_point_v<V>)
            return number(static_cast<double>(fallback));
        else if constexpr (std::is_same_v<V, std::nullptr_t>)
            return null();
        else
            return string(std::string_view(fallback));
    }

    std::shared_ptr<const JsonDocument> document_;
    std::uint32_t index_ = 0;
};

}  // namespace hoyo

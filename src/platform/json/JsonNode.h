#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace hoyo {

// A read-only view of one node of a parsed JSON document, with the lenient reading rules
// the ad and campaign replies rely on. A node can also be "no node at all" (a failed
// lookup without a default), which is not the same as a node holding JSON null.
// Nodes share their document, so they stay valid however long they are kept.
class JsonNode {
public:
    using Document = nlohmann::ordered_json;

    // No node at all.
    JsonNode() = default;
    // A node that owns a value of its own: the defaults passed to lookups.
    static JsonNode value(Document value);

    // Parses text into a node. Empty (or blank) text gives a JSON null node; malformed text
    // gives nothing and a description in `error`. Never throws.
    static std::optional<JsonNode> parse(std::string_view text, std::string& error);

    bool exists() const { return node_ != nullptr; }
    bool isNull() const { return node_ && node_->is_null(); }
    bool isArray() const { return node_ && node_->is_array(); }
    bool isObject() const { return node_ && node_->is_object(); }
    bool isString() const { return node_ && node_->is_string(); }
    bool isNumber() const { return node_ && node_->is_number(); }
    bool isBool() const { return node_ && node_->is_boolean(); }

    // The member under exactly this key (also when its value is null); the fallback when the
    // key is absent or this is not an object.
    JsonNode get(std::string_view key) const;
    JsonNode get(std::string_view key, JsonNode fallback) const;
    template <class T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, JsonNode>)
    JsonNode get(std::string_view key, T&& fallback) const {
        JsonNode found = member(key);
        return found.exists() ? found : value(Document(std::forward<T>(fallback)));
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
    JsonNode(std::shared_ptr<const Document> document, const Document* node)
        : document_(std::move(document)), node_(node) {}
    JsonNode member(std::string_view key) const;

    std::shared_ptr<const Document> document_;
    const Document* node_ = nullptr;
};

}  // namespace hoyo

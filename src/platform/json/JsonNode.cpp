/*
 * Reads values out of a parsed JSON document leniently, converting whatever type is stored into
 * text, an integer or a bool instead of failing. A node pairs a shared document with an index into
 * its flat value array, and lookups and child walks hand out further nodes on that document.
 * Default values become one-value documents read at index 0, so a found member and a fallback go
 * through the same conversions.
 */
#include "platform/json/JsonNode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/json/JsonDocument.h"

namespace hoyo {
namespace {

using Type = JsonDocument::Type;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// NaN gives 0. The bounds are compared before the cast because converting an out-of-range double
// to an integer is undefined behaviour; infinities end at the bounds too, and -7.9 becomes -7.
std::int32_t truncatedToInt32(double v) {
    if (std::isnan(v)) return 0;
    v = std::trunc(v);
    if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

// std::from_chars does not look at the locale, which is the point: "7.9" reads the same on
// a device set to a comma-decimal language.
std::int32_t parseInvariantNumber(std::string_view text) {
    text = trimmed(text);
    // from_chars does not accept a leading plus sign, so "+5" would otherwise read as 0.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return 0;
    double v = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    // The whole text has to be consumed, so "12px" gives 0 rather than 12. from_chars also accepts
    // "inf" and "nan", which the finite check turns into 0.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return 0;
    return truncatedToInt32(v);
}

// A JSON number literal: integers exactly (held to the 32-bit range), others truncated.
std::int32_t numberLiteralToInt(std::string_view literal) {
    std::int64_t i = 0;
    auto [end, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), i);
    // "7.9" stops the integer read at the point and a literal too big for 64 bits fails it; both
    // go on to the double below. "3000000000" fits in 64 bits and is clamped to 2147483647.
    if (ec == std::errc() && end == literal.data() + literal.size())
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(i, std::numeric_limits<std::int32_t>::min(),
                                                                  std::numeric_limits<std::int32_t>::max()));
    double v = 0.0;
    auto [dend, dec] = std::from_chars(literal.data(), literal.data() + literal.size(), v);
    if (dec == std::errc::result_out_of_range) return 0;  // only underflows get past the parser
    return truncatedToInt32(v);
}

// Folds ASCII letters only, whatever the locale. The size test comes first because std::equal
// reads as many characters from b as a has.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

}  // namespace

JsonNode JsonNode::null() { return JsonNode(JsonDocument::scalar(Type::Null, ""), 0); }
JsonNode JsonNode::boolean(bool value) { return JsonNode(JsonDocument::scalar(value ? Type::True : Type::False, ""), 0); }
JsonNode JsonNode::integer(std::int64_t value) {
    return JsonNode(JsonDocument::scalar(Type::Number, std::to_string(value)), 0);
}
JsonNode JsonNode::number(double value) {
    // JSON has no literal for infinity or NaN.
    if (!std::isfinite(value)) return null();
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string literal(buffer, ec == std::errc() ? end : buffer);
    // A literal without "." or exponent would read back as an integer.
    if (literal.find_first_of(".e") == std::string::npos) literal += ".0";
    return JsonNode(JsonDocument::scalar(Type::Number, literal), 0);
}
JsonNode JsonNode::string(std::string_view value) { return JsonNode(JsonDocument::scalar(Type::String, value), 0); }

std::optional<JsonNode> JsonNode::parse(std::string_view text, std::string& error) {
    return parse(text, error, Limits{});
}

std::optional<JsonNode> JsonNode::parse(std::string_view text, std::string& error, const Limits& limits) {
    // Blank text becomes null and leaves `error` untouched. The size test comes first so that
    // oversized text, even if all blanks, is not scanned here but goes on to the parser and its
    // limit.
    if (text.size() <= limits.maxBytes && trimmed(text).empty()) return null();
    auto document = JsonDocument::parse(text, JsonDocument::Limits{limits.maxBytes, limits.maxDepth}, error);
    if (!document) return std::nullopt;
    return JsonNode(std::move(document), 0);
}

// Without a document each of these type tests is false, so a missing node is not reported as null.
bool JsonNode::isNull() const { return document_ && document_->at(index_).type == Type::Null; }
bool JsonNode::isArray() const { return document_ && document_->at(index_).type == Type::Array; }
bool JsonNode::isObject() const { return document_ && document_->at(index_).type == Type::Object; }
bool JsonNode::isString() const { return document_ && document_->at(index_).type == Type::String; }
bool JsonNode::isNumber() const { return document_ && document_->at(index_).type == Type::Number; }
bool JsonNode::isBool() const {
    return document_ && (document_->at(index_).type == Type::True || document_->at(index_).type == Type::False);
}

// Linear scan over the members, ended by returning false at the first match. Shadowed members are
// skipped by forEachChild, so in {"a":1,"a":2} the match is the member holding 2.
JsonNode JsonNode::member(std::string_view key) const {
    if (!isObject()) return {};
    JsonNode found;
    document_->forEachChild(index_, [&](std::uint32_t child) {
        if (document_->key(document_->at(child)) != key) return true;
        found = JsonNode(document_, child);
        return false;
    });
    return found;
}

JsonNode JsonNode::get(std::string_view key) const { return member(key); }

JsonNode JsonNode::get(std::string_view key, JsonNode fallback) const {
    JsonNode found = member(key);
    // Tests for presence, not for null: a member explicitly set to null wins over the fallback.
    return found.exists() ? found : fallback;
}

// The type tests also cover a missing document, so document_ is only dereferenced when it is set.
std::size_t JsonNode::count() const { return isArray() || isObject() ? document_->at(index_).count : 0; }

std::vector<JsonNode> JsonNode::children() const {
    std::vector<JsonNode> out;
    if (!isArray() && !isObject()) return out;
    out.reserve(document_->at(index_).count);
    document_->forEachChild(index_, [&](std::uint32_t child) {
        out.push_back(JsonNode(document_, child));
        return true;
    });
    return out;
}

std::optional<std::string> JsonNode::asString() const {
    if (!document_) return std::nullopt;
    const JsonDocument::Value& v = document_->at(index_);
    switch (v.type) {
        case Type::Null: return std::nullopt;
        case Type::String: return std::string(document_->text(v));
        case Type::Number: return JsonDocument::numberText(document_->text(v));
        // Booleans and containers have no stored text of their own, so their JSON form is used.
        default: return document_->dump(index_);
    }
}

std::int32_t JsonNode::asInt() const {
    if (!document_) return 0;
    const JsonDocument::Value& v = document_->at(index_);
    if (v.type == Type::Number) return numberLiteralToInt(document_->text(v));
    if (v.type == Type::String) return parseInvariantNumber(document_->text(v));
    return 0;
}

bool JsonNode::asBool() const {
    if (!document_) return false;
    const JsonDocument::Value& v = document_->at(index_);
    if (v.type == Type::True) return true;
    if (v.type == Type::False) return false;
    if (v.type == Type::String) {
        std::string_view text = document_->text(v);
        // The text is compared untrimmed, so " false " with blanks around it counts as plain
        // non-empty text and reads as true.
        if (equalsIgnoringCase(text, "true")) return true;
        if (equalsIgnoringCase(text, "false")) return false;
        return !text.empty();
    }
    // Numbers and containers always have text; null has none.
    return v.type != Type::Null;
}

std::string JsonNode::dump() const { return document_ ? document_->dump(index_) : std::string(); }

}  // namespace hoyo

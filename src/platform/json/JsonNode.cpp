#include "platform/json/JsonNode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace hoyo {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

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
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return 0;
    double v = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return 0;
    return truncatedToInt32(v);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

}  // namespace

JsonNode JsonNode::value(Document value) {
    auto document = std::make_shared<const Document>(std::move(value));
    const Document* node = document.get();
    return JsonNode(std::move(document), node);
}

std::optional<JsonNode> JsonNode::parse(std::string_view text, std::string& error) {
    if (trimmed(text).empty()) return value(Document());
    try {
        return value(Document::parse(text.begin(), text.end()));
    } catch (const Document::exception& ex) {
        error = ex.what();
        return std::nullopt;
    }
}

JsonNode JsonNode::member(std::string_view key) const {
    if (!isObject()) return {};
    auto it = node_->find(key);
    if (it == node_->end()) return {};
    return JsonNode(document_, &*it);
}

JsonNode JsonNode::get(std::string_view key) const { return member(key); }

JsonNode JsonNode::get(std::string_view key, JsonNode fallback) const {
    JsonNode found = member(key);
    return found.exists() ? found : fallback;
}

std::size_t JsonNode::count() const { return isArray() || isObject() ? node_->size() : 0; }

std::vector<JsonNode> JsonNode::children() const {
    std::vector<JsonNode> out;
    if (!isArray() && !isObject()) return out;
    out.reserve(node_->size());
    for (const Document& child : *node_) out.push_back(JsonNode(document_, &child));
    return out;
}

std::optional<std::string> JsonNode::asString() const {
    if (!node_ || node_->is_null()) return std::nullopt;
    if (node_->is_string()) return node_->get_ref<const std::string&>();
    return node_->dump();
}

std::int32_t JsonNode::asInt() const {
    if (!node_) return 0;
    if (node_->is_number_integer()) {
        if (node_->is_number_unsigned()) {
            auto v = node_->get<std::uint64_t>();
            return v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                       ? std::numeric_limits<std::int32_t>::max()
                       : static_cast<std::int32_t>(v);
        }
        auto v = node_->get<std::int64_t>();
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                                  std::numeric_limits<std::int32_t>::max()));
    }
    if (node_->is_number_float()) return truncatedToInt32(node_->get<double>());
    if (node_->is_string()) return parseInvariantNumber(node_->get_ref<const std::string&>());
    return 0;
}

bool JsonNode::asBool() const {
    if (!node_) return false;
    if (node_->is_boolean()) return node_->get<bool>();
    std::optional<std::string> text = asString();
    if (!text) return false;
    if (equalsIgnoringCase(*text, "true")) return true;
    if (equalsIgnoringCase(*text, "false")) return false;
    return !text->empty();
}

std::string JsonNode::dump() const { return node_ ? node_->dump() : std::string(); }

}  // namespace hoyo

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hoyo {

// A parsed JSON text as one flat array of values in document order: a container is
// followed by its whole subtree and knows where that subtree ends, so children are walked
// by jumping, never by recursion. Strings and keys live in one text buffer.
class JsonDocument {
public:
    enum class Type : std::uint8_t { Null, False, True, Number, String, Array, Object };

    struct Value {
        Type type = Type::Null;
        bool shadowed = false;      // an object member whose key comes again later
        std::uint32_t end = 0;      // index just past this value's subtree
        std::uint32_t count = 0;    // containers: children, shadowed members left out
        std::uint32_t keyAt = 0;    // object members: the key, in text()
        std::uint32_t keyLength = 0;
        std::uint32_t textAt = 0;   // strings: the content; numbers: the literal as written
        std::uint32_t textLength = 0;
    };

    struct Limits {
        std::size_t maxBytes;
        int maxDepth;
    };

    // Null and a description in `error` when the text is malformed or beyond the limits.
    static std::shared_ptr<const JsonDocument> parse(std::string_view text, const Limits& limits, std::string& error);
    // A document of one scalar: the defaults handed to lookups.
    static std::shared_ptr<const JsonDocument> scalar(Type type, std::string_view text);

    const Value& at(std::uint32_t index) const { return values_[index]; }
    std::string_view key(const Value& v) const { return std::string_view(text_).substr(v.keyAt, v.keyLength); }
    std::string_view text(const Value& v) const { return std::string_view(text_).substr(v.textAt, v.textLength); }

    // Visits the children of a container in order, shadowed members left out; stops early
    // when the visitor returns false.
    template <class Visit>
    void forEachChild(std::uint32_t index, Visit visit) const {
        const Value& parent = values_[index];
        for (std::uint32_t child = index + 1; child < parent.end; child = values_[child].end)
            if (!values_[child].shadowed && !visit(child)) return;
    }

    // A number's decimal text, as the replies' readers see it: integers as themselves,
    // other numbers in their shortest round-trip form ("7.9", "1000000000000.0", "1e+300").
    static std::string numberText(std::string_view literal);
    // Compact JSON of the value at `index`.
    std::string dump(std::uint32_t index) const;

private:
    friend class JsonParser;

    std::vector<Value> values_;
    std::string text_;
};

}  // namespace hoyo

/*
 * Parses JSON text into one flat array of values plus one text buffer, and writes values back as
 * JSON. JsonParser::run() drives the parse: value() appends a scalar or opens a container,
 * memberKey() reads the key that the next value takes, and close() finishes a container and hides
 * repeated keys. Values refer to their text by offset and to the end of their subtree by index, so
 * parser and dump() walk nested data without recursion. parse() hands out a document only when the
 * whole text was valid; dump() relies on that and checks nothing again.
 */
#include "platform/json/JsonDocument.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <system_error>
#include <functional>

#include "platform/engine/Log.h"

namespace hoyo {

// Reads RFC 8259 JSON with an explicit stack of open containers instead of recursion.
class JsonParser {
public:
    // Keeps a view of the text and a reference to the document, so both must outlive the parser.
    // One parser serves one text: nothing resets its state.
    JsonParser(std::string_view text, const JsonDocument::Limits& limits, JsonDocument& doc)
        : in_(text), limits_(limits), doc_(doc) {}

    bool run(std::string& error) {
        if (in_.size() > limits_.maxBytes) return fail(error, str("the text is larger than ", limits_.maxBytes, " bytes"));
        // Offsets and indices are stored as 32-bit numbers. Decoded text is never longer than its
        // source, so this bound keeps them all in range.
        if (in_.size() >= std::numeric_limits<std::uint32_t>::max() / 2) return fail(error, "the text is too large");
        // Every value takes at least two bytes of text ("0,", "[]"), so this never grows.
        doc_.values_.reserve(in_.size() / 2 + 2);
        doc_.text_.reserve(in_.size() / 2 + 16);
        if (!value()) return fail(error, error_);
        // Each turn either closes the innermost container or reads one more child of it. A scalar
        // at the root opens nothing and skips the loop.
        while (!open_.empty()) {
            skipBlanks();
            bool object = doc_.values_[open_.back()].type == JsonDocument::Type::Object;
            char closing = object ? '}' : ']';
            if (peek(closing)) {
                ++pos_;
                close();
                // The closed container was itself a child, so its parent now needs a comma or its
                // own closing bracket.
                justOpened_ = false;
                continue;
            }
            // The comma is required before every child but the first. A trailing one fails: in
            // "[1,]" the comma is taken, then value() meets ']' and reports that it expected a
            // value.
            if (!justOpened_) {
                if (!peek(',')) return fail(error, expected(str("',' or '", closing, "'")));
                ++pos_;
            }
            justOpened_ = false;
            if (object && !memberKey()) return fail(error, error_);
            if (!value()) return fail(error, error_);
        }
        skipBlanks();
        // Anything but blanks after the root value is an error, so "1 2" is refused at byte 2.
        if (pos_ != in_.size()) return fail(error, expected("the end of the text"));
        return true;
    }

private:
    // Writes the caller's error and ends run(), while error() below stores the message in error_
    // for run() to pass on. Both return false so that a check can report and leave in one
    // statement.
    static bool fail(std::string& error, std::string message) {
        error = std::move(message);
        return false;
    }

    std::string expected(std::string_view what) {
        if (pos_ >= in_.size()) return str("unexpected end of the text; expected ", what);
        return str("unexpected '", printable(in_[pos_]), "' at byte ", pos_, "; expected ", what);
    }

    // Bytes outside printable ASCII are shown in hex, so the message stays readable: byte 0xE9
    // gives "\xe9".
    static std::string printable(char c) {
        auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f) return std::string(1, c);
        static const char* hex = "0123456789abcdef";
        return std::string("\\x") + hex[u >> 4] + hex[u & 15];
    }

    bool error(std::string message) {
        error_ = std::move(message);
        return false;
    }

    // JSON allows just these four blanks; std::isspace would also accept others, such as the form
    // feed.
    void skipBlanks() {
        while (pos_ < in_.size() && (in_[pos_] == ' ' || in_[pos_] == '\t' || in_[pos_] == '\n' || in_[pos_] == '\r'))
            ++pos_;
    }

    bool peek(char c) const { return pos_ < in_.size() && in_[pos_] == c; }

    // A new value at the end of the array, taking the member key read before it.
    std::uint32_t push(JsonDocument::Type type) {
        JsonDocument::Value v;
        v.type = type;
        v.keyAt = pendingKeyAt_;
        v.keyLength = pendingKeyLength_;
        // The key is used up here. An array element or the root that follows must not inherit it.
        pendingKeyAt_ = pendingKeyLength_ = 0;
        // Counts direct children only, since open_.back() is the innermost container.
        if (!open_.empty()) ++doc_.values_[open_.back()].count;
        doc_.values_.push_back(v);
        return static_cast<std::uint32_t>(doc_.values_.size() - 1);
    }

    // The end is the index just past the value's whole subtree. For [1,[2],3] the array of values
    // is: 0 the outer array (end 5), 1 the number 1 (end 2), 2 the inner array (end 4), 3 the
    // number 2 (end 4), 4 the number 3 (end 5). A container's first child is at its index + 1 and
    // the next sibling at a child's end.
    void finish(std::uint32_t index) { doc_.values_[index].end = static_cast<std::uint32_t>(doc_.values_.size()); }

    // One value; a container is only opened, and run() reads what it holds.
    bool value() {
        skipBlanks();
        if (pos_ >= in_.size()) return error(expected("a value"));
        char c = in_[pos_];
        if (c == '{' || c == '[') {
            // The depth is checked before opening: with maxDepth 2, "[[1]]" passes, while the
            // third bracket of "[[[" finds two open containers and fails.
            if (static_cast<int>(open_.size()) >= limits_.maxDepth)
                return error(str("the text is nested deeper than ", limits_.maxDepth, " levels"));
            ++pos_;
            bool object = c == '{';
            std::uint32_t index = push(object ? JsonDocument::Type::Object : JsonDocument::Type::Array);
            open_.push_back(index);
            justOpened_ = true;
            return true;
        }
        if (c == '"') {
            // Pushed before the text is decoded, then filled in by index. A failure in between
            // leaves an unfinished value, which does no harm because parse() drops the document.
            std::uint32_t index = push(JsonDocument::Type::String);
            std::uint32_t at = 0, length = 0;
            if (!string(at, length)) return false;
            doc_.values_[index].textAt = at;
            doc_.values_[index].textLength = length;
            finish(index);
            return true;
        }
        if (c == '-' || (c >= '0' && c <= '9')) return number();
        if (literal("true")) return scalar(JsonDocument::Type::True);
        if (literal("false")) return scalar(JsonDocument::Type::False);
        if (literal("null")) return scalar(JsonDocument::Type::Null);
        return error(expected("a value"));
    }

    // Compares a prefix only. In "truex" the word is taken and the 'x' is refused by whoever reads
    // on, at the root as text after the end.
    bool literal(std::string_view word) {
        if (in_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    bool scalar(JsonDocument::Type type) {
        finish(push(type));
        return true;
    }

    bool memberKey() {
        skipBlanks();
        if (!peek('"')) return error(expected("a member name in double quotes"));
        std::uint32_t at = 0, length = 0;
        if (!string(at, length)) return false;
        skipBlanks();
        if (!peek(':')) return error(expected("':'"));
        ++pos_;
        // Stored only once the colon has been seen; run() calls value() next, whose push() takes
        // the key.
        pendingKeyAt_ = at;
        pendingKeyLength_ = length;
        return true;
    }

    void close() {
        std::uint32_t index = open_.back();
        open_.pop_back();
        // The end must be set first, because shadowRepeatedKeys() walks the children up to it.
        finish(index);
        if (doc_.values_[index].type == JsonDocument::Type::Object) shadowRepeatedKeys(index);
    }

    // A key given twice keeps the value given last, as a map that is assigned in order would.
    void shadowRepeatedKeys(std::uint32_t object) {
        JsonDocument::Value& parent = doc_.values_[object];
        if (parent.count < 2) return;
        members_.clear();
        // Jumps from sibling to sibling through their ends, so members of nested objects are not
        // collected.
        for (std::uint32_t child = object + 1; child < parent.end; child = doc_.values_[child].end)
            members_.push_back(child);
        // For a few members comparing all pairs needs no table. With a:1, a:2, a:3 the first is
        // hidden by the second and the second by the third, and the count goes from 3 to 1; the
        // break keeps a member from being counted off twice.
        if (members_.size() <= 8) {
            for (std::size_t i = 0; i + 1 < members_.size(); ++i)
                for (std::size_t j = i + 1; j < members_.size(); ++j)
                    if (doc_.key(doc_.values_[members_[i]]) == doc_.key(doc_.values_[members_[j]])) {
                        doc_.values_[members_[i]].shadowed = true;
                        --parent.count;
                        break;
                    }
            return;
        }
        // Open addressing over the member indices: no allocation per key.
        std::size_t size = 16;
        while (size < members_.size() * 2) size *= 2;
        // The size is a power of two, so the mask below replaces a modulo, and at least twice the
        // number of members, so probing always meets an empty slot. Nine members give 32 slots.
        slots_.assign(size, 0);
        // Walks backwards so that the last member with a name claims the slot and the earlier ones
        // are marked.
        for (auto it = members_.rbegin(); it != members_.rend(); ++it) {
            std::string_view name = doc_.key(doc_.values_[*it]);
            std::size_t slot = std::hash<std::string_view>{}(name) & (size - 1);
            for (;; slot = (slot + 1) & (size - 1)) {
                if (slots_[slot] == 0) {
                    slots_[slot] = *it;
                    break;
                }
                if (doc_.key(doc_.values_[slots_[slot]]) == name) {
                    doc_.values_[*it].shadowed = true;
                    --parent.count;
                    break;
                }
            }
        }
    }

    bool number() {
        std::size_t start = pos_;
        if (peek('-')) ++pos_;
        // A leading zero stands alone: "01" ends the number after the 0, and the 1 is then refused
        // as an unexpected character.
        if (peek('0')) {
            ++pos_;
        } else if (!digits()) {
            return error(expected("a digit"));
        }
        if (peek('.')) {
            ++pos_;
            if (!digits()) return error(expected("a digit after '.'"));
        }
        if (peek('e') || peek('E')) {
            ++pos_;
            if (peek('+') || peek('-')) ++pos_;
            if (!digits()) return error(expected("a digit in the exponent"));
        }
        std::string_view literal = in_.substr(start, pos_ - start);
        if (overflows(literal)) return error(str("the number ", literal, " at byte ", start, " is out of range"));
        std::uint32_t index = push(JsonDocument::Type::Number);
        doc_.values_[index].textAt = static_cast<std::uint32_t>(doc_.text_.size());
        doc_.values_[index].textLength = static_cast<std::uint32_t>(literal.size());
        // The number is kept as written and converted only when it is needed, so large integers
        // lose no digits here.
        doc_.text_.append(literal);
        finish(index);
        return true;
    }

    // A number beyond the range of a double; those that are merely too small read as 0.
    static bool overflows(std::string_view literal) {
        // Fewer than 300 digits and no exponent is always within range.
        if (literal.size() < 300 && literal.find_first_of("eE") == std::string_view::npos) return false;
        double v = 0;
        auto [end, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), v);
        if (ec != std::errc::result_out_of_range) return false;
        std::size_t e = literal.find_first_of("eE");
        bool negativeExponent = e != std::string_view::npos && e + 1 < literal.size() && literal[e + 1] == '-';
        return !negativeExponent;
    }

    // Takes a run of digits, possibly none, and tells whether there was at least one; number()
    // uses this to refuse "-", "1." and "1e".
    bool digits() {
        std::size_t start = pos_;
        while (pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9') ++pos_;
        return pos_ > start;
    }

    // A string in double quotes, decoded into the document's text; UTF-8 is checked.
    bool string(std::uint32_t& at, std::uint32_t& length) {
        // The caller has seen the opening quote at pos_. The start is kept for the message about
        // an unclosed string.
        std::size_t start = pos_;
        ++pos_;
        std::string& out = doc_.text_;
        // An offset, not a pointer, because the buffer may move as it grows.
        at = static_cast<std::uint32_t>(out.size());
        for (;;) {
            std::size_t run = pos_;
            // Plain ASCII is skipped over here and copied in one piece. The run stops at a quote,
            // a backslash, a control character or the first byte of a multi-byte character, each
            // handled below.
            while (pos_ < in_.size() && in_[pos_] != '"' && in_[pos_] != '\\' &&
                   static_cast<unsigned char>(in_[pos_]) >= 0x20 && static_cast<unsigned char>(in_[pos_]) < 0x80)
                ++pos_;
            out.append(in_.substr(run, pos_ - run));
            if (pos_ >= in_.size()) return error(str("the string at byte ", start, " is not closed"));
            auto c = static_cast<unsigned char>(in_[pos_]);
            if (c == '"') {
                ++pos_;
                length = static_cast<std::uint32_t>(out.size() - at);
                return true;
            }
            if (c < 0x20) return error(str("a control character at byte ", pos_, " must be escaped"));
            if (c == '\\') {
                if (!escape(out)) return false;
            } else if (!utf8(out)) {
                return false;
            }
        }
    }

    bool escape(std::string& out) {
        std::size_t start = pos_;
        // On entry pos_ is on the backslash; this steps to the letter behind it, and the next line
        // past that.
        if (++pos_ >= in_.size()) return error(expected("an escape"));
        char c = in_[pos_++];
        switch (c) {
            case '"': out += '"'; return true;
            case '\\': out += '\\'; return true;
            case '/': out += '/'; return true;
            case 'b': out += '\b'; return true;
            case 'f': out += '\f'; return true;
            case 'n': out += '\n'; return true;
            case 'r': out += '\r'; return true;
            case 't': out += '\t'; return true;
            case 'u': break;
            default: return error(str("the escape at byte ", start, " is not one of JSON's"));
        }
        std::uint32_t code = 0;
        if (!hex4(code)) return error(str("the escape at byte ", start, " needs four hex digits"));
        // Characters beyond U+FFFF are escaped as a high and a low surrogate. Half a pair is no
        // character and has no valid UTF-8 form, so either half alone is an error.
        if (code >= 0xDC00 && code <= 0xDFFF) return error(str("the escape at byte ", start, " is a lone low surrogate"));
        if (code >= 0xD800 && code <= 0xDBFF) {
            std::uint32_t low = 0;
            if (in_.substr(pos_, 2) != "\\u") return error(str("the escape at byte ", start, " lacks its low surrogate"));
            pos_ += 2;
            if (!hex4(low) || low < 0xDC00 || low > 0xDFFF)
                return error(str("the escape at byte ", start, " lacks its low surrogate"));
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, code);
        return true;
    }

    // Reads exactly four digits of either case, four bits each. The code must come in as 0, since
    // the digits are shifted into it.
    bool hex4(std::uint32_t& code) {
        if (pos_ + 4 > in_.size()) return false;
        for (int i = 0; i < 4; ++i) {
            char c = in_[pos_++];
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    // The first byte tells the length and the others carry six bits each: 0x20AC becomes E2 82 AC.
    // Surrogates do not arrive here, because escape() has joined or refused them.
    static void appendUtf8(std::string& out, std::uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // One multi-byte UTF-8 sequence, checked for shortest form and the Unicode range.
    bool utf8(std::string& out) {
        std::size_t start = pos_;
        auto byte = [&](std::size_t i) { return static_cast<unsigned char>(in_[i]); };
        unsigned char lead = byte(pos_);
        // 0x80 to 0xBF cannot start a character, and 0xC0 and 0xC1 could only start an overlong
        // form of ASCII, so all of them give -1.
        int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
        if (more < 0 || lead > 0xF4 || pos_ + static_cast<std::size_t>(more) >= in_.size())
            return error(str("invalid UTF-8 at byte ", start));
        unsigned char second = byte(pos_ + 1);
        // Some lead bytes narrow the range of the second byte: after E0 and F0 lower values would
        // be overlong forms, and after F4 higher ones would lie beyond U+10FFFF.
        unsigned char low = 0x80, high = 0xBF;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
        if (second < low || second > high) return error(str("invalid UTF-8 at byte ", start));
        for (int i = 2; i <= more; ++i)
            if ((byte(pos_ + static_cast<std::size_t>(i)) & 0xC0) != 0x80) return error(str("invalid UTF-8 at byte ", start));
        out.append(in_.substr(pos_, static_cast<std::size_t>(more) + 1));
        pos_ += static_cast<std::size_t>(more) + 1;
        return true;
    }

    std::string_view in_;
    JsonDocument::Limits limits_;
    JsonDocument& doc_;
    std::size_t pos_ = 0;
    // Indices of the containers not yet closed, the innermost last; its size is the current depth.
    std::vector<std::uint32_t> open_;
    // The place in the document's text of a member key that has been read but not yet given to a
    // value.
    std::uint32_t pendingKeyAt_ = 0;
    std::uint32_t pendingKeyLength_ = 0;
    // True from the opening of a container until its first child or its end; it decides whether a
    // comma is due.
    bool justOpened_ = false;
    std::string error_;
    // Working storage of shadowRepeatedKeys(), kept as a field so that its memory is reused from
    // object to object.
    std::vector<std::uint32_t> members_;
    std::vector<std::uint32_t> slots_;  // member indices are never 0, the root's
};

std::shared_ptr<const JsonDocument> JsonDocument::parse(std::string_view text, const Limits& limits, std::string& error) {
    auto doc = std::make_shared<JsonDocument>();
    JsonParser parser(text, limits, *doc);
    // On failure the half-filled document is dropped and the caller gets null, with the reason in
    // error.
    if (!parser.run(error)) return nullptr;
    return doc;
}

// A document holding a single value, made without parsing: the text is stored as given, and the
// end of 1 marks the value as childless.
std::shared_ptr<const JsonDocument> JsonDocument::scalar(Type type, std::string_view text) {
    auto doc = std::make_shared<JsonDocument>();
    Value v;
    v.type = type;
    v.end = 1;
    v.textLength = static_cast<std::uint32_t>(text.size());
    doc->text_.assign(text);
    doc->values_.push_back(v);
    return doc;
}

namespace {

// Needs a literal that number() accepted; then the absence of a point and an exponent is enough.
bool isIntegerLiteral(std::string_view literal) { return literal.find_first_of(".eE") == std::string_view::npos; }

// Writes a sign and at least two digits: 5 gives "+05", -7 gives "-07", 120 gives "+120".
void appendExponent(std::string& out, int e) {
    out += e < 0 ? '-' : '+';
    e = std::abs(e);
    if (e < 10) out += '0';
    out += std::to_string(e);
}

// Shortest round-trip digits, laid out as fixed notation for decimal points between
// positions -4 and 15 and as exponent notation beyond; integral values keep a ".0" so
// they still read as floating-point numbers.
std::string formatDouble(double v) {
    char buffer[64];
    // The scientific form always splits into digits and exponent, which the code below lays out
    // anew. 64 bytes are plenty, as the longest shortest-form double takes 24.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific);
    if (ec != std::errc()) return "0.0";
    std::string_view sci(buffer, static_cast<std::size_t>(end - buffer));
    std::string out;
    if (sci.front() == '-') {
        out += '-';
        sci.remove_prefix(1);
    }
    std::size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.') digits += c;
    int exponent = 0;
    std::string_view exponentText = sci.substr(e + 1);
    // std::from_chars does not accept a leading plus sign.
    if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    const int k = static_cast<int>(digits.size());
    const int n = exponent + 1;  // where the decimal point goes
    // k digits, with the point behind the n-th. 1500 is "1.5e+03": digits "15", n 4, so two zeros
    // are added for "1500.0".
    if (k <= n && n <= 15) {
        out += digits;
        out.append(static_cast<std::size_t>(n - k), '0');
        out += ".0";
    } else if (0 < n && n <= 15) {
        out += digits.substr(0, static_cast<std::size_t>(n));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(n));
    } else if (-4 < n && n <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out += digits;
    } else {
        // Very large or small values: 1e15 has n 16 and gives "1e+15", while 0.00001 has n -4 and
        // gives "1e-05".
        out += digits.front();
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        appendExponent(out, n - 1);
    }
    return out;
}

void appendEscaped(std::string& out, std::string_view text) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // Tested on the unsigned byte: as a signed char, the bytes of multi-byte UTF-8
                // would be negative and count as control characters. They are copied unchanged
                // instead.
                if (u < 0x20) {
                    out += "\\u00";
                    out += hex[u >> 4];
                    out += hex[u & 15];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

}  // namespace

// Tries the signed range, then the unsigned one, so that integers up to 18446744073709551615 come
// out exactly. Larger ones are written as doubles.
std::string JsonDocument::numberText(std::string_view literal) {
    if (isIntegerLiteral(literal)) {
        std::int64_t i = 0;
        auto [end, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), i);
        if (ec == std::errc() && end == literal.data() + literal.size()) return std::to_string(i);
        std::uint64_t u = 0;
        auto [uend, uec] = std::from_chars(literal.data(), literal.data() + literal.size(), u);
        if (uec == std::errc() && uend == literal.data() + literal.size()) return std::to_string(u);
    }
    // Stays 0 when from_chars reports a value too small for a double, so 1e-400 is written as
    // "0.0".
    double v = 0;
    std::from_chars(literal.data(), literal.data() + literal.size(), v);
    return formatDouble(v);
}

// Writes the value at this index with all it holds, without blanks. Hidden members are left out:
// {"a":1,"b":2,"a":3} gives {"b":2,"a":3}.
std::string JsonDocument::dump(std::uint32_t index) const {
    // Iterative: a stack of open containers with the index of their next child.
    struct Open {
        std::uint32_t container;
        std::uint32_t next;
        bool first;
    };
    std::string out;
    std::vector<Open> open;
    auto scalarText = [&](const Value& v) {
        switch (v.type) {
            case Type::Null: out += "null"; break;
            case Type::False: out += "false"; break;
            case Type::True: out += "true"; break;
            case Type::Number: out += numberText(text(v)); break;
            case Type::String: appendEscaped(out, text(v)); break;
            default: break;
        }
    };
    // Writes a scalar at once; for a container it writes the bracket and leaves the children to
    // the loop.
    auto enter = [&](std::uint32_t i) {
        const Value& v = values_[i];
        if (v.type == Type::Array || v.type == Type::Object) {
            out += v.type == Type::Array ? '[' : '{';
            open.push_back({i, i + 1, true});
        } else {
            scalarText(v);
        }
    };
    enter(index);
    while (!open.empty()) {
        Open& top = open.back();
        const Value& container = values_[top.container];
        while (top.next < container.end && values_[top.next].shadowed) top.next = values_[top.next].end;
        if (top.next >= container.end) {
            out += container.type == Type::Array ? ']' : '}';
            open.pop_back();
            continue;
        }
        std::uint32_t child = top.next;
        // Moved on before enter(), which may push to the stack and so invalidate the reference
        // top; nothing uses top after that call.
        top.next = values_[child].end;
        if (!top.first) out += ',';
        top.first = false;
        if (container.type == Type::Object) {
            appendEscaped(out, key(values_[child]));
            out += ':';
        }
        enter(child);
    }
    return out;
}

}  // namespace hoyo

/*
 * Decodes one sequence at a time: the lead byte fixes the length and the smallest value allowed,
 * and each further byte adds six bits. next needs a position inside the text and consumes at least
 * one byte, so decode comes to an end.
 */
#include "platform/ui/Utf8.h"

namespace hoyo::ui {

char32_t Utf8::next(std::string_view text, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos++);
    if (lead < 0x80) return lead;
    int extra;
    char32_t cp;
    char32_t least;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, least = 0x10000;
    } else {
        return replacement;
    }
    for (int i = 0; i < extra; ++i) {
        // The offending byte stays unread and starts the next sequence: E2 41 gives U+FFFD, then
        // "A".
        if (pos >= text.size() || (byte(pos) & 0xC0) != 0x80) return replacement;
        cp = (cp << 6) | (byte(pos++) & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return replacement;
    return cp;
}

void Utf8::decode(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    std::size_t pos = 0;
    while (pos < text.size()) out.push_back(next(text, pos));
}

}  // namespace hoyo::ui

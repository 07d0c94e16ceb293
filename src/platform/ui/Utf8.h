#pragma once

#include <string_view>
#include <vector>

namespace hoyo::ui {

// UTF-8 decoding for text layout. Malformed bytes (stray continuation bytes, overlong or
// truncated sequences, surrogates) become U+FFFD each, so bad text never breaks layout.
class Utf8 {
public:
    static constexpr char32_t replacement = 0xFFFD;

    // Decodes the sequence at `pos` and moves `pos` past it.
    static char32_t next(std::string_view text, std::size_t& pos);
    // Replaces the contents of `out`.
    static void decode(std::string_view text, std::vector<char32_t>& out);
};

}  // namespace hoyo::ui

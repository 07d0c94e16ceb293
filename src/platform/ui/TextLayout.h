#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/Font.h"
#include "platform/ui/Rect.h"

namespace hoyo::ui {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

// Places the glyphs of a UTF-8 text in a rectangle: lines break at "\n" and, when
// wrapping, at the last space that keeps the line inside the width (a word longer than
// the width breaks between letters). Positions are whole pixels of the rectangle's space.
// The buffers are kept between runs, so laying out again allocates nothing.
class TextLayout {
public:
    struct Settings {
        int pixelSize = 24;
        HorizontalAlignment horizontal = HorizontalAlignment::Left;
        VerticalAlignment vertical = VerticalAlignment::Top;
        bool wrap = true;
        bool truncate = false;  // drop the lines that do not fit the height
        float lineSpacing = 1.0f;
        friend bool operator==(const Settings&, const Settings&) = default;
    };
    struct PlacedGlyph {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        glm::ivec2 atlas{0};  // top-left texel; the size is max - min
        char32_t codepoint = 0;
    };

    const std::vector<PlacedGlyph>& run(Font& font, std::string_view text, const Settings& settings, const Rect& rect);
    const std::vector<PlacedGlyph>& glyphs() const { return placed_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }

private:
    struct Item {
        const Font::Glyph* glyph;
        char32_t codepoint;
        float kern;  // against the previous item, when on the same line
    };
    struct Line {
        std::size_t begin, end;
    };

    void measure(Font& font, int pixelSize);
    void breakLines(float maxWidth, bool wrap);
    float lineWidth(const Line& line) const;
    float lineStart(const Line& line, HorizontalAlignment alignment, const Rect& rect) const;
    void place(const Font::Metrics& metrics, const Settings& settings, const Rect& rect);

    std::vector<char32_t> codepoints_;
    std::vector<Item> items_;
    std::vector<Line> lines_;
    std::vector<PlacedGlyph> placed_;
};

}  // namespace hoyo::ui

/*
 * Lays a text out in four steps that share the member buffers: decode to code points, measure each
 * into an item, cut the items into lines of index ranges, and place the drawable glyphs. Each step
 * reads what the one before left, so the order is fixed. Items point at the glyphs the font
 * returned and are read only within the same run.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Utf8.h"

namespace hoyo::ui {
namespace {

bool isBreak(char32_t c) { return c == U' ' || c == U'\t'; }
// Line feeds end lines; other control characters take no room.
bool isControl(char32_t c) { return c < 0x20 || c == 0x7F; }

// Ink can reach past the advance, so the larger of the two decides whether a glyph fits.
float rightEdge(const Font::Glyph& g) { return std::max(g.advance, static_cast<float>(g.offset.x + g.size.x)); }

}  // namespace

const std::vector<TextLayout::PlacedGlyph>& TextLayout::run(Font& font, std::string_view text,
                                                            const Settings& settings, const Rect& rect) {
    Utf8::decode(text, codepoints_);
    measure(font, std::max(settings.pixelSize, 1));
    breakLines(rect.width(), settings.wrap);
    place(font.metrics(std::max(settings.pixelSize, 1)), settings, rect);
    return placed_;
}

void TextLayout::measure(Font& font, int pixelSize) {
    items_.clear();
    static const Font::Glyph blank;
    int previous = 0;
    for (char32_t c : codepoints_) {
        // Control characters still get an item, which keeps items and code points in step and lets
        // breakLines find the line feeds.
        const Font::Glyph* g = isControl(c) ? &blank : &font.glyph(c, pixelSize);
        float kern = previous && g->index ? font.kerning(previous, g->index, pixelSize) : 0.0f;
        items_.push_back({g, c, kern});
        previous = g->index;
    }
}

void TextLayout::breakLines(float maxWidth, bool wrap) {
    lines_.clear();
    std::size_t start = 0;
    std::size_t lastBreak = SIZE_MAX;
    float pen = 0.0f;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (item.codepoint == U'\n') {
            lines_.push_back({start, i});
            start = i + 1, pen = 0.0f, lastBreak = SIZE_MAX;
            continue;
        }
        // The first item of a line takes no kerning, as its predecessor is on another line.
        // lineWidth and place keep the same rule, so their pens agree.
        float kern = i > start ? item.kern : 0.0f;
        // Spaces never start a wrap and may hang over the edge. Requiring i > start leaves at
        // least one item on a line, however narrow the width.
        if (wrap && i > start && !isBreak(item.codepoint) && pen + kern + rightEdge(*item.glyph) > maxWidth) {
            bool atSpace = lastBreak != SIZE_MAX;
            lines_.push_back({start, atSpace ? lastBreak : i});
            start = atSpace ? lastBreak + 1 : i;
            lastBreak = SIZE_MAX;
            pen = 0.0f;
            // The letters after the break move down, so the pen is rebuilt from them. For "ab cd"
            // with every advance and right edge 10 and a width of 45, the "d" would reach 50: the
            // first line becomes items 0 to 1, and the pen restarts at 10, behind the "c".
            for (std::size_t k = start; k < i; ++k) pen += (k > start ? items_[k].kern : 0.0f) + items_[k].glyph->advance;
            kern = i > start ? item.kern : 0.0f;
        }
        if (isBreak(item.codepoint)) lastBreak = i;
        pen += kern + item.glyph->advance;
    }
    // Added even when empty, so an empty text has one line and a closing line feed adds one.
    lines_.push_back({start, items_.size()});
}

float TextLayout::lineWidth(const Line& line) const {
    float pen = 0.0f, width = 0.0f;
    for (std::size_t i = line.begin; i < line.end; ++i) {
        const Item& item = items_[i];
        if (i > line.begin) pen += item.kern;
        // Spaces move the pen without widening the line, so trailing ones do not shift centred or
        // right-aligned text.
        if (!isBreak(item.codepoint)) width = std::max(width, pen + rightEdge(*item.glyph));
        pen += item.glyph->advance;
    }
    return width;
}

float TextLayout::lineStart(const Line& line, HorizontalAlignment alignment, const Rect& rect) const {
    float width = lineWidth(line);
    // A first letter reaching left of its pen (a "j") stays inside the rectangle.
    float overhang = line.begin < line.end ? static_cast<float>(std::max(0, -items_[line.begin].glyph->offset.x)) : 0.0f;
    float left = std::ceil(rect.min.x) + overhang;
    float right = std::floor(rect.max.x - width);
    float x = alignment == HorizontalAlignment::Left     ? left
              : alignment == HorizontalAlignment::Center ? std::round(rect.center().x - width * 0.5f)
                                                         : right;
    // std::clamp needs ordered bounds; a line too wide for the rectangle has none and keeps its
    // plain position.
    return right >= left ? std::clamp(x, left, right) : x;
}

void TextLayout::place(const Font::Metrics& metrics, const Settings& settings, const Rect& rect) {
    placed_.clear();
    // Snapping keeps whole glyph bitmaps inside: a bitmap reaches at most the rounded-up
    // ascent above its baseline and the rounded-up descent below it.
    float step = std::max(1.0f, std::round(metrics.lineHeight() * settings.lineSpacing));
    float above = std::ceil(metrics.ascent), below = std::ceil(-metrics.descent);
    float glyphHeight = metrics.ascent - metrics.descent;
    if (settings.truncate) {
        float room = std::floor(rect.max.y) - std::ceil(rect.min.y) - above - below;
        // With a height of 100, 19 above, 5 below and a step of 23, room is 76: three more steps
        // fit after the first line, so four lines stay.
        std::size_t fits = room < 0.0f ? 0 : static_cast<std::size_t>(std::floor(room / step)) + 1;
        if (lines_.size() > fits) lines_.resize(fits);
    }
    // Truncation can drop every line, and size() - 1 would then wrap around.
    if (lines_.empty()) return;
    float span = static_cast<float>(lines_.size() - 1) * step;
    // This is the first line's baseline, and y points up: bottom alignment therefore adds the span
    // of the lines below it.
    float baseline = settings.vertical == VerticalAlignment::Top ? std::floor(rect.max.y) - above
                     : settings.vertical == VerticalAlignment::Bottom
                         ? std::ceil(rect.min.y) + below + span
                         : std::round(rect.center().y + (span + glyphHeight) * 0.5f - metrics.ascent);
    for (const Line& line : lines_) {
        float pen = lineStart(line, settings.horizontal, rect);
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Item& item = items_[i];
            if (i > line.begin) pen += item.kern;
            const Font::Glyph& g = *item.glyph;
            if (g.drawable()) {
                // Only the drawn position is floored; the pen keeps its fraction, so rounding does
                // not add up along the line.
                glm::vec2 min{std::floor(pen) + static_cast<float>(g.offset.x), baseline - static_cast<float>(g.offset.y + g.size.y)};
                placed_.push_back({min, min + glm::vec2(g.size), g.atlas, item.codepoint});
            }
            pen += g.advance;
        }
        baseline -= step;
    }
}

}  // namespace hoyo::ui

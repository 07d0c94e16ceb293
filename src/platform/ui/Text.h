#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace hoyo::ui {

enum class FontStyle { Normal, Bold };

// A UTF-8 label drawn in its element's rectangle with DejaVu Sans. The layout is kept
// until the text, its settings, its rectangle or the font's atlas change. Not a raycast
// target by default, so a label on a button leaves the press to the button.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    explicit Text(std::string value) : Text() { text = std::move(value); }

    std::string text;
    float fontSize = 24.0f;  // em size in reference units
    FontStyle fontStyle = FontStyle::Normal;
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::Left;
    VerticalAlignment verticalAlignment = VerticalAlignment::Top;
    bool wrap = true;
    bool truncate = false;
    float lineSpacing = 1.0f;

    void draw(const UiDrawContext& context) override;

    // The glyphs of the last draw, in layout space (for tests and measuring).
    const TextLayout& layout() const { return layout_; }

private:
    TextLayout::Settings settings(float unitScale) const;

    TextLayout layout_;
    std::string laidText_;
    TextLayout::Settings laidSettings_;
    Rect laidRect_;
    const Font* laidFont_ = nullptr;
    std::uint64_t laidGeneration_ = 0;
};

}  // namespace hoyo::ui

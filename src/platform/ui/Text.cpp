/*
 * Draws a label from a stored layout, which is redone only when one of its inputs differs from the
 * last run, and sends the glyphs on through the current mapping and colour.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/UiSystem.h"

namespace hoyo::ui {

TextLayout::Settings Text::settings(float unitScale) const {
    TextLayout::Settings s;
    s.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * unitScale)));
    s.horizontal = horizontalAlignment;
    s.vertical = verticalAlignment;
    s.wrap = wrap;
    s.truncate = truncate;
    s.lineSpacing = lineSpacing;
    return s;
}

void Text::draw(const UiDrawContext& context) {
    Font* font = context.ui.font(fontStyle);
    if (!font || text.empty()) return;
    TextLayout::Settings wanted = settings(context.unitScale);
    // Placed glyphs hold atlas positions, so a new font generation makes them stale even for the
    // same text. Mapping, colour and alpha are left out because they apply at emission.
    bool stale = laidFont_ != font || laidGeneration_ != font->generation() || laidText_ != text ||
                 !(laidSettings_ == wanted) || !(laidRect_ == context.rect);
    if (stale) {
        layout_.run(*font, text, wanted, context.rect);
        laidFont_ = font, laidGeneration_ = font->generation(), laidText_ = text;
        laidSettings_ = wanted, laidRect_ = context.rect;
    }
    context.ui.emitGlyphs(context.canvas, *font, layout_.glyphs(), context.mapping, drawColor(context.alpha));
}

}  // namespace hoyo::ui

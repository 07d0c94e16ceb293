#pragma once

#include <glm/glm.hpp>

#include "platform/render/Canvas2D.h"
#include "platform/ui/Rect.h"

namespace hoyo::ui {

// Emits a picture as nine quads: corners keep their size, edges stretch one way, the
// centre both ways. Borders are (left, bottom, right, top); `screenBorder` in pixels,
// `uvBorder` in texture fractions. Borders wider than the rectangle shrink in proportion.
class NineSlice {
public:
    static void emit(Canvas2D& canvas, const Rect& screen, glm::vec4 screenBorder, glm::vec4 uvBorder,
                     const Quad2D& whole);
};

}  // namespace hoyo::ui

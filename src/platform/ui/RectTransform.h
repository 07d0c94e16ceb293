#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/Rect.h"
#include "platform/ui/ScreenMapping.h"

namespace hoyo::ui {

class Canvas;

// The layout of a UI element inside its parent's rectangle, in the usual engine
// convention: anchors are fractions of the parent's rectangle, the pivot a fraction of
// this one; anchoredPosition (the pivot's offset from the anchors' reference point) and
// sizeDelta (size beyond the anchors' span) are in canvas reference units. The object's
// Transform local scale (x, y) scales the element and its children about the pivot.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    // This element's rectangle inside the parent's, where one reference unit is
    // `unitScale` pixels. Pure layout; the element's own scale is not applied.
    Rect rectIn(const Rect& parent, float unitScale) const;
    // The screen rectangle, scales of this element and its ancestors applied. Without a
    // canvas above it the screen itself is the parent, at one pixel per unit.
    Rect screenRect() const;
    // The mapping that this element's scale adds for its own content and children.
    ScreenMapping childMapping(const ScreenMapping& parent, const Rect& rect) const;

    // Fills the parent's rectangle, inset by the given margins (reference units).
    void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    void setLocalScale(float s);
};

}  // namespace hoyo::ui

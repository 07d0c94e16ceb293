/*
 * Turns anchors, pivots and sizes into pixel rectangles in two separate stages: rectIn gives the
 * layout rectangle, and childMapping gives the scale that carries it to the screen. screenRect
 * runs both down the parent chain of one element. Layout rectangles stay unscaled all the way, and
 * the collected mapping is applied once, at the end.
 */
#include "platform/ui/RectTransform.h"

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"

namespace hoyo::ui {

Rect RectTransform::rectIn(const Rect& parent, float unitScale) const {
    glm::vec2 a = parent.at(anchorMin);
    glm::vec2 b = parent.at(anchorMax);
    glm::vec2 size = (b - a) + sizeDelta * unitScale;
    // On one axis, with a parent from 0 to 200, anchors 0.5, pivot 0, anchoredPosition 10,
    // sizeDelta 50 and two pixels per unit: size is 100, the pivot lands at 120, the result is 120
    // to 220.
    glm::vec2 pivotPoint = a + (b - a) * pivot + anchoredPosition * unitScale;
    glm::vec2 min = pivotPoint - size * pivot;
    return {min, min + size};
}

ScreenMapping RectTransform::childMapping(const ScreenMapping& parent, const Rect& rect) const {
    glm::vec3 s = transform().localScale();
    if (s.x == 1.0f && s.y == 1.0f) return parent;
    return parent.scaledAbout(rect.at(pivot), {s.x, s.y});
}

Rect RectTransform::screenRect() const {
    std::vector<const GameObject*> chain;
    const Canvas* canvas = nullptr;
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        if (o != &gameObject()) {
            // Each hit overwrites the last, which leaves the outermost canvas.
            if (auto* c = o->getComponent<Canvas>()) canvas = c;
        }
        chain.push_back(o);
    }
    // Walk down from the outermost canvas (or the root) to this element.
    Rect rect{{0.0f, 0.0f}, Canvas::screenSize(world())};
    float unit = 1.0f;
    std::size_t start = chain.size();
    if (canvas) {
        rect = canvas->screenRect();
        unit = canvas->scaleFactor();
        while (start > 0 && chain[start - 1] != &canvas->gameObject()) --start;
        --start;  // the canvas object itself covers the screen
    }
    ScreenMapping mapping;
    for (std::size_t i = start; i-- > 0;) {
        const RectTransform* rt = chain[i]->getComponent<RectTransform>();
        if (!rt) continue;
        rect = rt->rectIn(rect, unit);
        // Index 0 is this element, whose scale the return line adds; adding it here too would
        // square it.
        if (i > 0) mapping = rt->childMapping(mapping, rect);
    }
    return childMapping(mapping, rect).apply(rect);
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    // Margins 10 left and 30 right give -40 here and an offset of -10, so a parent from 0 to 200
    // yields 10 to 170.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

void RectTransform::setLocalScale(float s) { transform().setLocalScale({s, s, 1.0f}); }

}  // namespace hoyo::ui

#pragma once

#include <glm/glm.hpp>

#include "platform/ui/Rect.h"

namespace hoyo::ui {

// Maps layout space (pixels before any element's own scale) to the screen:
// screen = offset + scale * point. Element scales compose into it down the tree, so a
// scaled panel scales everything inside it.
struct ScreenMapping {
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};

    glm::vec2 apply(glm::vec2 p) const { return offset + scale * p; }
    Rect apply(const Rect& r) const {
        glm::vec2 a = apply(r.min), b = apply(r.max);
        return {glm::min(a, b), glm::max(a, b)};
    }
    // This mapping followed by a scale about a point of layout space.
    ScreenMapping scaledAbout(glm::vec2 pivot, glm::vec2 s) const {
        // p -> pivot + s * (p - pivot), then this mapping.
        return {offset + scale * (pivot - s * pivot), scale * s};
    }
};

}  // namespace hoyo::ui

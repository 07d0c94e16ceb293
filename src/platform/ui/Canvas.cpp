/*
 * Turns the screen's size into the canvas's scale, from which its size in reference units follows
 * by division.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Screen.h"
#include "platform/engine/World.h"

namespace hoyo::ui {

glm::vec2 Canvas::screenSize(const World& world) {
    Screen fallback;
    const Screen* screen = world.service<Screen>();
    if (!screen) screen = &fallback;
    return {static_cast<float>(screen->width), static_cast<float>(screen->height)};
}

float Canvas::scaleFactor() const {
    // Falling back to 1 keeps zero and negative ratios out of log2.
    if (!scaleWithScreenSize || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    glm::vec2 screen = screenSize(world());
    if (screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    float logWidth = std::log2(screen.x / referenceResolution.x);
    float logHeight = std::log2(screen.y / referenceResolution.y);
    if (screenMatchMode == ScreenMatchMode::Expand) return std::exp2(std::min(logWidth, logHeight));
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms lets opposite changes cancel: 2560x360 against 1280x720 gives 1 and -1,
    // so a match of 0.5 yields scale 1.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

glm::vec2 Canvas::referenceSize() const { return screenSize(world()) / scaleFactor(); }

Rect Canvas::screenRect() const { return {{0.0f, 0.0f}, screenSize(world())}; }

}  // namespace hoyo::ui

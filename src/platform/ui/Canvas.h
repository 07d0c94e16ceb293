#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/Rect.h"

namespace hoyo::ui {

// The root of a UI tree. It covers the whole screen and scales its reference units so
// the layout looks the same in any window: at the reference resolution one unit is one
// pixel. Canvases draw in increasing sortOrder (equal orders in creation order); a
// canvas inside another is an ordinary element of the outer one.
class Canvas : public Component {
public:
    enum class ScreenMatchMode {
        // The whole reference rectangle fits on the screen and the canvas grows past it
        // along the longer side: a layout made for 1280x720 shows whole on any shape, from
        // a 4:3 tablet to a 21:9 phone or a portrait window, elements anchored to an edge
        // staying at that edge.
        Expand,
        // Follows the width, the height or a logarithmic blend (matchWidthOrHeight).
        MatchWidthOrHeight,
    };

    glm::vec2 referenceResolution{1280.0f, 720.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    // With MatchWidthOrHeight: 0 follows the width, 1 the height, values between blend
    // the two logarithmically.
    float matchWidthOrHeight = 1.0f;
    // When false one unit is one pixel whatever the screen.
    bool scaleWithScreenSize = true;
    int sortOrder = 0;

    float scaleFactor() const;
    Rect screenRect() const;
    // The screen's size in reference units.
    glm::vec2 referenceSize() const;

    // The Screen service's size, or the headless default when there is none.
    static glm::vec2 screenSize(const World& world);
};

}  // namespace hoyo::ui

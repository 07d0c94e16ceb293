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
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    // 0 follows the width, 1 the height, values between blend the two logarithmically.
    float matchWidthOrHeight = 1.0f;
    // When false one unit is one pixel whatever the screen.
    bool scaleWithScreenSize = true;
    int sortOrder = 0;

    float scaleFactor() const;
    Rect screenRect() const;

    // The Screen service's size, or the headless default when there is none.
    static glm::vec2 screenSize(const World& world);
};

}  // namespace hoyo::ui

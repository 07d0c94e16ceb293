#pragma once

#include "platform/ui/Rect.h"
#include "platform/ui/ScreenMapping.h"

namespace hoyo {
class Canvas2D;
}

namespace hoyo::ui {

class UiSystem;

// What a graphic needs to draw itself: its rectangle in layout space, the mapping to the
// screen, the alpha of the canvas groups above it and the canvas's pixels per unit.
struct UiDrawContext {
    Canvas2D& canvas;
    UiSystem& ui;
    Rect rect;
    ScreenMapping mapping;
    float alpha = 1.0f;
    float unitScale = 1.0f;
};

}  // namespace hoyo::ui

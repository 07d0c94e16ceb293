/*
 * Gives UI tests a world they step by hand, and short builders for the objects in it. The builders
 * stack: a button is a panel with a Button, a panel is an element with an Image, and an element is
 * an object with a RectTransform under a given parent. A test builds its tree below a canvas and
 * then calls frame() to let the systems run over it.
 */
#pragma once

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/World.h"
#include "platform/render/Canvas2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace hoyo::ui {

// GoogleTest finds this through the namespace of its argument, so it must stay beside Rect. Failed
// comparisons then show the two corners.
inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << "(" << r.min.x << ", " << r.min.y << ")-(" << r.max.x << ", " << r.max.y << ")";
}

}  // namespace hoyo::ui

namespace hoyo::ui::test {

constexpr double kFrame = 1.0 / 60.0;

// A headless world with a screen, the 2D canvas and the UI system, as the app sets them up.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        world.setService<Screen>(&screen);
        world.setService<Canvas2D>(&canvas2d);
        world.setService<UiSystem>(&ui);
        world.addSystem(ui);
    }
    // This body runs before any member is destroyed, so the system leaves the world while both are
    // still alive.
    ~UiFixture() override { world.removeSystem(ui); }

    GameObject& makeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        GameObject& o = world.createObject(name);
        o.addComponent<Canvas>().sortOrder = sortOrder;
        return o;
    }
    // An element with a RectTransform at `min` of size `size` (reference units, from the
    // parent's bottom-left corner).
    GameObject& makeElement(const std::string& name, GameObject& parent, glm::vec2 min, glm::vec2 size) {
        GameObject& o = world.createObject(name, &parent);
        auto& rt = o.addComponent<RectTransform>();
        // Both anchors on one point make sizeDelta the plain size, and the zero pivot makes
        // anchoredPosition the bottom-left corner: min (10, 20) with size (30, 40) covers (10, 20)
        // to (40, 60).
        rt.anchorMin = rt.anchorMax = {0.0f, 0.0f};
        rt.pivot = {0.0f, 0.0f};
        rt.anchoredPosition = min;
        rt.sizeDelta = size;
        return o;
    }
    GameObject& makePanel(const std::string& name, GameObject& parent, glm::vec2 min, glm::vec2 size,
                          glm::vec4 colour = glm::vec4(1.0f)) {
        GameObject& o = makeElement(name, parent, min, size);
        o.addComponent<Image>().color = colour;
        return o;
    }
    Button& makeButton(const std::string& name, GameObject& parent, glm::vec2 min, glm::vec2 size) {
        GameObject& o = makePanel(name, parent, min, size);
        return o.addComponent<Button>();
    }
    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            // Emptied before each step, so after frame(3) nothing drawn in the first two steps is
            // left.
            canvas2d.clear();
            world.frame(kFrame);
        }
    }

    Screen screen;  // 1280x720
    Canvas2D canvas2d;
    World world{WallClock::Mode::Manual};
    // Must come after world, which its constructor takes: members are initialised in the order
    // they are declared.
    UiSystem ui{world};
};

}  // namespace hoyo::ui::test

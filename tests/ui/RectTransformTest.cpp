/*
 * Checks how anchors, pivot, offset and size turn into a rectangle, and how a canvas turns the
 * window size into pixels per unit. The first table calls rectIn() with a parent rectangle given
 * by hand; the second creates a canvas for a window size and reads its scale. Later tests join the
 * two through screenRect(), which takes in the canvas scale and the parents, and compare it with
 * the quads drawn.
 */
#include <cmath>

#include <gmock/gmock.h>

#include "UiFixture.h"

namespace hoyo::ui::test {
namespace {

struct RectCase {
    const char* what;
    Rect parent;
    // Pixels per unit: it multiplies position and size, while parent and expected are already in
    // pixels.
    float unit;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;
};

class RectMath : public UiFixture, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectMath, PlacesTheRectangleInItsParent) {
    const RectCase& c = GetParam();
    auto& rt = world.createObject("e").addComponent<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.position;
    rt.sizeDelta = c.size;
    Rect r = rt.rectIn(c.parent, c.unit);
    EXPECT_FLOAT_EQ(r.min.x, c.expected.min.x) << c.what;
    EXPECT_FLOAT_EQ(r.min.y, c.expected.min.y) << c.what;
    EXPECT_FLOAT_EQ(r.max.x, c.expected.max.x) << c.what;
    EXPECT_FLOAT_EQ(r.max.y, c.expected.max.y) << c.what;
}

// Wider than high, so a mix-up of x and y shows in the result.
const Rect kParent{{0, 0}, {200, 100}};

// In "two pixels per unit" the anchor is the parent's centre (100, 50); the offset 10 x 2 moves it
// to (120, 50), and half of 100 x 40 on either side gives (70, 30) to (170, 70). With stretched
// anchors the size is added to the anchored span: 200 - 20 = 180 wide, so 10 is left on each side.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectMath,
    ::testing::Values(
        RectCase{"centred", kParent, 1, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {50, 20}, {{75, 40}, {125, 60}}},
        RectCase{"bottom-left corner", kParent, 1, {0, 0}, {0, 0}, {0, 0}, {10, 5}, {30, 30}, {{10, 5}, {40, 35}}},
        RectCase{"top-right corner", kParent, 1, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {20, 20}, {{170, 70}, {190, 90}}},
        RectCase{"stretched", kParent, 1, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, kParent},
        RectCase{"stretched with insets", kParent, 1, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -10}, {{10, 5}, {190, 95}}},
        RectCase{"top bar", kParent, 1, {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 30}, {{0, 70}, {200, 100}}},
        RectCase{"pivot at its corner", kParent, 1, {.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {50, 20}, {{100, 50}, {150, 70}}},
        RectCase{"two pixels per unit", kParent, 2, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 0}, {50, 20}, {{70, 30}, {170, 70}}},
        RectCase{"parent away from the origin", {{100, 200}, {300, 300}}, 1, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {10, 10},
                 {{290, 200}, {300, 210}}},
        RectCase{"stretch keeps units of the insets", kParent, 2, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -10},
                 {{20, 10}, {180, 90}}}));

TEST_F(UiFixture, StretchWithInsetsMatchesTheAnchors) {
    auto& rt = world.createObject("e").addComponent<RectTransform>();
    // The order is left, bottom, right, top: 200 - 30 = 170 and 100 - 15 = 85.
    rt.stretch(10, 5, 30, 15);
    Rect r = rt.rectIn(kParent, 1);
    EXPECT_EQ(r, (Rect{{10, 5}, {170, 85}}));
}

struct ScaleCase {
    int width, height;
    float match;  // below 0: the default mode, Expand
    float expected;
};

class CanvasScale : public UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScale, FollowsTheReferenceResolution) {
    screen.width = GetParam().width;
    screen.height = GetParam().height;
    auto& canvas = *makeCanvas().getComponent<Canvas>();
    // A negative match leaves the mode alone, so those cases also pin down the default.
    if (GetParam().match >= 0.0f) {
        canvas.screenMatchMode = Canvas::ScreenMatchMode::MatchWidthOrHeight;
        canvas.matchWidthOrHeight = GetParam().match;
    }
    EXPECT_NEAR(canvas.scaleFactor(), GetParam().expected, 1e-5f);
    // The window measured in canvas units: 1810 x 900 at scale 1.25 is 1448 x 720.
    glm::vec2 units = canvas.referenceSize();
    if (GetParam().match < 0.0f) {
        // The reference rectangle always fits, and fills one side exactly.
        EXPECT_GE(units.x, 1280.0f - 1e-2f);
        EXPECT_GE(units.y, 720.0f - 1e-2f);
        EXPECT_TRUE(std::abs(units.x - 1280.0f) < 1e-2f || std::abs(units.y - 720.0f) < 1e-2f);
    }
}

// A match of 1 follows the height and 0 the width. Halfway, 2560 x 720 has ratios 2 and 1 and
// expects their geometric mean, 1.414, not 1.5.
INSTANTIATE_TEST_SUITE_P(MatchWidthOrHeight, CanvasScale,
                         ::testing::Values(ScaleCase{1280, 720, 1, 1}, ScaleCase{2560, 1440, 1, 2}, ScaleCase{640, 360, 1, 0.5f},
                                           ScaleCase{1920, 720, 1, 1}, ScaleCase{1920, 720, 0, 1.5f},
                                           ScaleCase{1280, 1440, 1, 2}, ScaleCase{2560, 720, 0.5f, 1.41421356f}));
// Phones from 16:9 to 21:9, a 4:3 tablet, a portrait window: the shorter side decides.
INSTANTIATE_TEST_SUITE_P(Expand, CanvasScale,
                         ::testing::Values(ScaleCase{1280, 720, -1, 1}, ScaleCase{1810, 900, -1, 1.25f},
                                           ScaleCase{2340, 1080, -1, 1.5f}, ScaleCase{2520, 1080, -1, 1.5f},
                                           ScaleCase{1024, 768, -1, 0.8f}, ScaleCase{768, 900, -1, 0.6f},
                                           ScaleCase{720, 1280, -1, 0.5625f}));

TEST_F(UiFixture, ElementsKeepTheirShareOfTheScreenInABiggerWindow) {
    screen.width = 2560;
    screen.height = 1440;
    GameObject& canvas = makeCanvas();
    auto& rt = *makeElement("panel", canvas, {100, 50}, {200, 100}).getComponent<RectTransform>();
    EXPECT_EQ(rt.screenRect(), (Rect{{200, 100}, {600, 300}}));
    // The new setting counts at once, without a frame: the scale goes from 2 to 1.
    canvas.getComponent<Canvas>()->scaleWithScreenSize = false;
    EXPECT_EQ(rt.screenRect(), (Rect{{100, 50}, {300, 150}}));
}

TEST_F(UiFixture, ScaleOfAPanelScalesItsChildrenAboutThePanelsPivot) {
    GameObject& canvas = makeCanvas();
    GameObject& panel = world.createObject("panel", &canvas);
    auto& prt = panel.addComponent<RectTransform>();
    // Half of 200 x 100 about the screen's centre (640, 360) gives (590, 335) to (690, 385); the
    // child's 20 units shrink to 10 px with it.
    prt.sizeDelta = {200, 100};
    prt.setLocalScale(0.5f);
    // Gives the panel a quad of its own; without it only the child would be drawn.
    panel.addComponent<Image>();
    GameObject& child = makePanel("child", panel, {0, 0}, {20, 20});

    EXPECT_EQ(prt.screenRect(), (Rect{{590, 335}, {690, 385}}));
    EXPECT_EQ(child.getComponent<RectTransform>()->screenRect(), (Rect{{590, 335}, {600, 345}}));

    // Drawing uses the same rectangles.
    frame();
    ASSERT_EQ(canvas2d.quads().size(), 2u);
    EXPECT_EQ(canvas2d.quads()[0].min, glm::vec2(590, 335));
    EXPECT_EQ(canvas2d.quads()[0].max, glm::vec2(690, 385));
    EXPECT_EQ(canvas2d.quads()[1].min, glm::vec2(590, 335));
    EXPECT_EQ(canvas2d.quads()[1].max, glm::vec2(600, 345));
}

}  // namespace
}  // namespace hoyo::ui::test

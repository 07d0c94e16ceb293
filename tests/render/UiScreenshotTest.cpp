/*
 * Draws text and buttons through the renderer and checks single pixels and pixel counts in the
 * resulting image. The fixture puts the UI system ahead of the renderer and makes a camera and a
 * canvas; each test then builds its elements, calls drawFrame once and samples the returned image.
 * Coordinates start at the lower left with y upwards, and the same numbers place an element and
 * sample it.
 */
#include <memory>

#include "ScreenshotFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace hoyo::test {
namespace {

constexpr glm::vec4 kBackground{0.10f, 0.12f, 0.20f, 1.0f};
constexpr glm::vec4 kGreen{0.20f, 0.75f, 0.30f, 1.0f};

float brightness(const glm::vec4& c) { return (c.r + c.g + c.b) / 3.0f; }
// The spread between the strongest and weakest channel: 0.55 for kGreen, 0 for any grey.
float saturation(const glm::vec4& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

// UI drawn through the real renderer: the UI system fills the canvas before the renderer
// draws it, as in the app.
class UiScreenshot : public ScreenshotTest {
protected:
    void SetUp() override {
        ScreenshotTest::SetUp();
        // A skip or fatal failure in the base SetUp doesn't end this function by itself. Returning
        // here leaves ui null, which TearDown allows for.
        if (IsSkipped() || HasFatalFailure()) return;
        ui = std::make_unique<ui::UiSystem>(world());
        world().setService<ui::UiSystem>(ui.get());
        // Taking the renderer out and adding it again places it after the UI system. Otherwise the
        // canvas would be filled only after the frame had been drawn.
        world().removeSystem(renderer());
        world().addSystem(*ui);
        world().addSystem(renderer());
        addCamera({0, 0, -5}, {0, 0, 0}, kBackground);
        canvas = &world().createObject("Canvas");
        canvas->addComponent<ui::Canvas>();
    }
    void TearDown() override {
        // The world holds only plain pointers to the UI system, so it is taken out of the world
        // first and destroyed after the base class has finished.
        if (ui) world().removeSystem(*ui);
        ScreenshotTest::TearDown();
        ui.reset();
    }
    GameObject& element(const std::string& name, GameObject& parent, glm::vec2 min, glm::vec2 size) {
        GameObject& o = world().createObject(name, &parent);
        auto& rt = o.addComponent<ui::RectTransform>();
        // With both anchors and the pivot at the parent's lower left corner, anchoredPosition is
        // the element's own lower left corner and sizeDelta its full size.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = min;
        rt.sizeDelta = size;
        return o;
    }
    ui::Button& button(const std::string& name, glm::vec2 min, const std::string& label) {
        GameObject& o = element(name, *canvas, min, {240, 90});
        auto& image = o.addComponent<ui::Image>();
        image.color = kGreen;
        image.cornerRadius = 20;
        // The label is a child with the button's own size at offset zero, so centring the text in
        // it centres it on the button.
        GameObject& text = element("Label", o, {0, 0}, {240, 90});
        auto& t = text.addComponent<ui::Text>(label);
        t.horizontalAlignment = ui::HorizontalAlignment::Center;
        t.verticalAlignment = ui::VerticalAlignment::Middle;
        return o.addComponent<ui::Button>();
    }
    // Pixels in the rectangle brighter than `level`.
    static int brightPixels(const Image& shot, glm::vec2 min, glm::vec2 max, float level) {
        int n = 0;
        for (float y = min.y; y < max.y; ++y)
            for (float x = min.x; x < max.x; ++x) n += brightness(pixel(shot, {x, y})) > level;
        return n;
    }

    std::unique_ptr<ui::UiSystem> ui;
    GameObject* canvas = nullptr;
};

TEST_F(UiScreenshot, TextNormalAndDimmedButtonsShowAsTheyShould) {
    GameObject& title = element("Title", *canvas, {100, 560}, {800, 100});
    title.addComponent<ui::Text>("¡Nivel 12 completado, señor!").fontSize = 48;
    button("Yes", {100, 300}, "SI");
    button("No", {400, 300}, "NO").interactable = false;
    Image shot = drawFrame();

    // Text: white glyph pixels on the background, inside the title's rectangle only.
    EXPECT_GT(brightPixels(shot, {100, 560}, {900, 660}, 0.8f), 500);
    // This empty band lies between the buttons' top edge at 300 + 90 = 390 and the title's lower
    // edge at 560.
    EXPECT_EQ(brightPixels(shot, {100, 460}, {900, 540}, 0.8f), 0);
    EXPECT_COLOR_NEAR(pixel(shot, {1000, 600}), kBackground, 0.01f);

    // Buttons: away from the label, the normal one shows its colour, the dimmed one reads
    // darker and greyer; the rounded corner shows the background.
    glm::vec4 normal = pixel(shot, {120, 320});
    glm::vec4 dimmed = pixel(shot, {420, 320});
    EXPECT_COLOR_NEAR(normal, kGreen, 0.02f);
    EXPECT_LT(brightness(dimmed), brightness(normal) - 0.1f) << describe(dimmed);
    EXPECT_LT(saturation(dimmed), saturation(normal) - 0.1f) << describe(dimmed);
    // The corner's circle has its centre at (120, 320) and radius 20. This point is about 27
    // pixels from it, so it is cut away.
    EXPECT_COLOR_NEAR(pixel(shot, {101, 301}), kBackground, 0.02f);
    // Both labels are drawn.
    EXPECT_GT(brightPixels(shot, {180, 320}, {260, 370}, 0.8f), 50);
    // The dimmed button's label may be darker too, hence the lower level, which is still well
    // above the green's brightness.
    EXPECT_GT(brightPixels(shot, {480, 320}, {560, 370}, 0.6f), 50);
}

TEST_F(UiScreenshot, GlyphsAreUpright) {
    // A "T": its bar is at the top, its stem alone at the bottom.
    GameObject& letter = element("T", *canvas, {500, 200}, {400, 400});
    auto& t = letter.addComponent<ui::Text>("T");
    t.fontSize = 300;
    Image shot = drawFrame();
    int top = 0, bottom = 0;
    // The box starts inside out, so the first bright pixel sets both corners. With no bright pixel
    // it stays that way and the assertion after the loop stops the test before any row is sampled.
    glm::vec2 min{1e9f}, max{-1e9f};
    for (float y = 200; y < 600; ++y)
        for (float x = 500; x < 900; ++x)
            if (brightness(pixel(shot, {x, y})) > 0.8f) min = glm::min(min, {x, y}), max = glm::max(max, {x, y});
    ASSERT_LT(min.x, max.x);
    for (float x = min.x; x <= max.x; ++x) {
        top += brightness(pixel(shot, {x, max.y - 5})) > 0.8f;
        bottom += brightness(pixel(shot, {x, min.y + 5})) > 0.8f;
    }
    // Upside down, the wide bar would be counted in bottom and the narrow stem in top, and this
    // would fail.
    EXPECT_GT(top, 2 * bottom) << "bar " << top << " px wide, stem " << bottom << " px";
}

}  // namespace
}  // namespace hoyo::test

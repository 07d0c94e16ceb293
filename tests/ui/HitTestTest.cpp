/*
 * Asks which element or button lies under a screen point in scenes built on the fixture's canvas.
 * hitTest() gives the topmost object that takes the press, while buttonAt() goes on to the button
 * that object belongs to, or null if there is none. Coordinates are pixels with y growing upwards.
 * No frame is run before asking, so the answers follow from the current state of the objects.
 */
#include "platform/ui/CanvasGroup.h"

#include "UiFixture.h"

namespace hoyo::ui::test {
namespace {

class HitTest : public UiFixture {
protected:
    HitTest() : canvas(makeCanvas()) {}
    GameObject& canvas;
};

TEST_F(HitTest, APanelOverAButtonTakesThePress) {
    Button& button = makeButton("Play", canvas, {100, 100}, {200, 80});
    GameObject& panel = makePanel("Dialog", canvas, {0, 0}, {1280, 720});
    EXPECT_EQ(ui.hitTest({150, 120}), &panel);
    // The panel still swallows the press: buttonAt() does not look through it to the button below.
    EXPECT_EQ(ui.buttonAt({150, 120}), nullptr);

    panel.setActive(false);
    EXPECT_EQ(ui.buttonAt({150, 120}), &button);
    EXPECT_EQ(ui.buttonAt({50, 50}), nullptr);  // nothing there
}

TEST_F(HitTest, TheLaterSiblingIsOnTop) {
    Button& first = makeButton("A", canvas, {100, 100}, {200, 80});
    Button& second = makeButton("B", canvas, {150, 100}, {200, 80});
    // A spans x 100 to 300 and B 150 to 350, so 160 lies in both and 120 only in A.
    EXPECT_EQ(ui.buttonAt({160, 120}), &second);  // overlap
    EXPECT_EQ(ui.buttonAt({120, 120}), &first);   // only the first
}

TEST_F(HitTest, AHigherCanvasIsOnTopWhateverItsCreationOrder) {
    GameObject& dialogs = makeCanvas("Dialogs", 10);
    GameObject& back = makeCanvas("Back", -5);
    Button& onDialog = makeButton("Yes", dialogs, {100, 100}, {200, 80});
    makeButton("Behind", back, {100, 100}, {200, 80});
    makeButton("Middle", canvas, {100, 100}, {200, 80});
    EXPECT_EQ(ui.buttonAt({150, 120}), &onDialog);
    // canvases() is sorted by rising order, so the last one is on top.
    ASSERT_EQ(ui.canvases().size(), 3u);
    EXPECT_EQ(&ui.canvases()[0]->gameObject(), &back);
    EXPECT_EQ(&ui.canvases()[2]->gameObject(), &dialogs);
}

TEST_F(HitTest, ALabelOnAButtonLeavesThePressToTheButton) {
    Button& button = makeButton("Level (0)", canvas, {100, 100}, {200, 80});
    GameObject& label = makeElement("Nivel", button.gameObject(), {0, 0}, {200, 80});
    label.addComponent<Text>("1");
    // Child positions count from the button's corner, so the star covers (110, 110) to (130, 130)
    // on screen.
    GameObject& star = makePanel("Star1", button.gameObject(), {10, 10}, {20, 20});
    EXPECT_EQ(ui.buttonAt({180, 150}), &button);
    // An image child is hit itself, and the press belongs to the button it sits on.
    EXPECT_EQ(ui.hitTest({115, 115}), &star);
    EXPECT_EQ(ui.buttonAt({115, 115}), &button);
}

TEST_F(HitTest, WhatDoesNotTakePressesIsSkipped) {
    Button& button = makeButton("Play", canvas, {100, 100}, {200, 80});
    GameObject& overlay = makePanel("Overlay", canvas, {0, 0}, {1280, 720});
    overlay.getComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(ui.buttonAt({150, 120}), &button);

    // Each switch is turned back on before the next is tried, so a single one explains the result.
    overlay.getComponent<Image>()->raycastTarget = true;
    overlay.addComponent<CanvasGroup>().blocksRaycasts = false;
    EXPECT_EQ(ui.buttonAt({150, 120}), &button);

    overlay.getComponent<CanvasGroup>()->blocksRaycasts = true;
    overlay.getComponent<Image>()->setEnabled(false);
    EXPECT_EQ(ui.buttonAt({150, 120}), &button);

    canvas.getComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(ui.hitTest({150, 120}), nullptr);
}

TEST_F(HitTest, AScaledPanelIsHitWhereItIsDrawn) {
    GameObject& panel = makePanel("Dialog", canvas, {440, 260}, {400, 200});
    panel.getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    panel.getComponent<RectTransform>()->anchoredPosition = {640, 360};
    panel.getComponent<RectTransform>()->setLocalScale(0.5f);
    // Drawn from (540, 310) to (740, 410).
    EXPECT_EQ(ui.hitTest({545, 315}), &panel);
    // This point is inside the unscaled rectangle, (440, 260) to (840, 460), but outside the drawn
    // one.
    EXPECT_EQ(ui.hitTest({450, 270}), nullptr);
}

}  // namespace
}  // namespace hoyo::ui::test

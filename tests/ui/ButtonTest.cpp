/*
 * Clicks a button through its click() method and checks which listeners ran, when a click is
 * refused, and how the button is drawn. The fixture registers two listeners that append to one
 * shared list, so a test reads that list to see both whether a click got through and in what
 * order. The drawing test instead renders frames and compares quad colours.
 */
#include <vector>

#include "UiFixture.h"

namespace hoyo::ui::test {
namespace {

class ButtonClick : public UiFixture {
protected:
    ButtonClick() : canvas(makeCanvas()), button(makeButton("Yes", canvas, {100, 100}, {200, 80})) {
        button.onClick.addListener([this] { calls.push_back("first"); });
        button.onClick.addListener([this] { calls.push_back("second"); });
    }
    GameObject& canvas;
    Button& button;
    std::vector<std::string> calls;
};

TEST_F(ButtonClick, RunsItsListenersInOrder) {
    EXPECT_TRUE(button.click());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ButtonClick, DoesNothingUnlessInteractableEnabledAndActive) {
    struct Case {
        const char* what;
        bool interactable, enabled, parentActive;
    };
    const Case cases[] = {
        {"not interactable", false, true, true},
        {"component disabled", true, false, true},
        {"parent inactive", true, true, false},
    };
    // One button serves the three cases, so each pass sets the three switches afresh and exactly
    // one of them is off.
    for (const Case& c : cases) {
        button.interactable = c.interactable;
        button.setEnabled(c.enabled);
        canvas.setActive(c.parentActive);
        EXPECT_FALSE(button.click()) << c.what;
        EXPECT_TRUE(calls.empty()) << c.what;
    }
}

TEST_F(ButtonClick, AListenerAddedOrRemovedWhileClickingCountsFromTheNextClick) {
    int late = 0;
    // The first click adds the counting listener but does not run it, so late stays 0; the second
    // click runs it once.
    int id = button.onClick.addListener([&] { button.onClick.addListener([&] { ++late; }); });
    button.click();
    EXPECT_EQ(late, 0);
    button.onClick.removeListener(id);
    button.click();
    EXPECT_EQ(late, 1);
    button.onClick.removeAllListeners();
    EXPECT_EQ(button.onClick.listenerCount(), 0);
}

TEST_F(ButtonClick, ANonInteractableButtonIsDrawnDimmed) {
    Button& other = makeButton("No", canvas, {400, 100}, {200, 80});
    for (Button* b : {&button, &other}) b->gameObject().getComponent<Image>()->color = {0.2f, 0.8f, 0.3f, 1.0f};
    other.interactable = false;
    frame();
    ASSERT_EQ(canvas2d.quads().size(), 2u);
    // Copied, not referenced, because normal is compared again after the next frame has refilled
    // the quad list.
    glm::vec4 normal = canvas2d.quads()[0].color;
    glm::vec4 dimmed = canvas2d.quads()[1].color;
    EXPECT_EQ(normal, glm::vec4(0.2f, 0.8f, 0.3f, 1.0f));
    for (int i = 0; i < 4; ++i) EXPECT_LT(dimmed[i], normal[i]) << "channel " << i;

    other.interactable = true;
    frame();
    EXPECT_EQ(canvas2d.quads()[1].color, normal);
}

}  // namespace
}  // namespace hoyo::ui::test

/*
 * Toggles one object and runs a frame after each change to see that the text on another object is
 * disabled while the first is active and enabled otherwise, even once the first is destroyed.
 */
#include "UiFixture.h"
#include "platform/ui/HiddenWhileActive.h"

namespace hoyo::ui::test {
namespace {

TEST_F(UiFixture, AGraphicGivesWayWhileTheOtherObjectIsActive) {
    GameObject& countdown = world.createObject("Contador");
    GameObject& cross = world.createObject("Cruz");
    auto& text = cross.addComponent<Text>("X");
    cross.addComponent<HiddenWhileActive>().other = &countdown;

    // The last step hides the text a second time, after it has been shown again.
    const std::pair<bool, bool> steps[] = {{true, false}, {false, true}, {true, false}};
    for (auto [countdownActive, crossShown] : steps) {
        countdown.setActive(countdownActive);
        world.frame(kFrame);
        EXPECT_EQ(text.enabled(), crossShown) << "countdown active: " << countdownActive;
    }
    world.destroy(countdown);
    world.frame(kFrame);
    world.frame(kFrame);
    EXPECT_TRUE(text.enabled()) << "with the other object gone the graphic shows";
}

}  // namespace
}  // namespace hoyo::ui::test

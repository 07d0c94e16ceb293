#include "platform/ui/Animator.h"

#include <gmock/gmock.h>

#include "platform/engine/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DialogAnimation.h"
#include "UiFixture.h"

namespace hoyo::ui::test {
namespace {

class DialogAnimator : public UiFixture {
protected:
    DialogAnimator() : dialog(makePanel("Dialog", makeCanvas(), {0, 0}, {400, 300})) {
        animator = &dialog.addComponent<Animator>();
        animator->setController(DialogAnimation::controller(DialogAnimation::standardClips(0.25f, 0.2f)));
    }
    float alpha() const { return dialog.getComponent<CanvasGroup>()->alpha; }
    float scale() const { return dialog.transform().localScale().x; }

    GameObject& dialog;
    Animator* animator = nullptr;
};

// One step of a script: optionally set a trigger, run frames at a time scale, expect a state.
struct Step {
    const char* trigger;
    float timeScale;
    int frames;
    const char* state;
};

TEST_F(DialogAnimator, FollowsTriggersAndClipEndsAsGameTimeAdvances) {
    const Step steps[] = {
        {nullptr, 1, 30, "Idle"},      // nothing happens without a trigger
        {"show", 1, 1, "Showing"},     // taken after the frame's updates
        {nullptr, 1, 10, "Showing"},   // 0.17 s of a 0.25 s clip
        {nullptr, 1, 6, "Showed"},     // the clip has ended
        {"hide", 0, 30, "Showed"},     // time scale 0 freezes the machine, trigger pending
        {nullptr, 1, 1, "Hiding"},     // and it goes on when time does
        {nullptr, 0, 30, "Hiding"},    // a frozen clip does not end
        {nullptr, 1, 11, "Hiding"},    // 0.18 s of a 0.2 s clip
        {nullptr, 1, 2, "Hidden"},
        {"show", 1, 5, "Hidden"},      // no way back from Hidden
    };
    int n = 0;
    for (const Step& s : steps) {
        if (s.trigger) animator->setTrigger(s.trigger);
        world.time().setTimeScale(s.timeScale);
        frame(s.frames);
        EXPECT_EQ(animator->currentStateName(), s.state) << "step " << n;
        EXPECT_TRUE(animator->isInState(s.state)) << "step " << n;
        ++n;
    }
}

TEST_F(DialogAnimator, ClipsSetScaleAndAlphaOfThePanel) {
    EXPECT_FLOAT_EQ(alpha(), 0.0f);  // Idle is the first pose of the pop-in: unseen
    EXPECT_FLOAT_EQ(scale(), 0.6f);
    animator->setTrigger("show");
    frame(8);  // halfway: growing and already faded in
    EXPECT_GT(scale(), 0.6f);
    EXPECT_LT(scale(), 1.06f);
    frame(10);
    EXPECT_TRUE(animator->isInState("Showed"));
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    animator->setTrigger("hide");
    frame(20);
    EXPECT_TRUE(animator->isInState("Hidden"));
    EXPECT_FLOAT_EQ(alpha(), 0.0f);

    // What is drawn follows: a panel at alpha 0 emits nothing.
    EXPECT_TRUE(canvas2d.quads().empty());
}

TEST_F(DialogAnimator, RunsOnUnscaledTimeWhenAsked) {
    animator->updateMode = Animator::UpdateMode::UnscaledTime;
    world.time().setTimeScale(0);
    animator->setTrigger("show");
    frame(20);
    EXPECT_TRUE(animator->isInState("Showed"));
}

TEST_F(DialogAnimator, PlayJumpsAndClipLengthsAreReadable) {
    EXPECT_FLOAT_EQ(animator->clipLength("Showing"), 0.25f);
    EXPECT_FLOAT_EQ(animator->clipLength("Hiding"), 0.2f);
    EXPECT_FLOAT_EQ(animator->clipLength("Showed"), 0.0f);
    EXPECT_FLOAT_EQ(animator->clipLength("Nowhere"), 0.0f);

    animator->play("Showed");
    EXPECT_TRUE(animator->isInState("Showed"));
    EXPECT_FLOAT_EQ(alpha(), 1.0f);

    LogCapture log;
    animator->play("Nowhere");
    EXPECT_TRUE(animator->isInState("Showed"));
    EXPECT_TRUE(log.contains("Nowhere"));
}

TEST_F(DialogAnimator, ATriggerWaitsForAStateThatUsesIt) {
    animator->setTrigger("hide");  // nothing in Idle uses it
    frame(5);
    EXPECT_TRUE(animator->isInState("Idle"));
    EXPECT_TRUE(animator->isTriggerSet("hide"));
    animator->setTrigger("show");
    frame(20);
    EXPECT_TRUE(animator->isInState("Hiding"));  // Showed took the pending "hide" at once

    animator->play("Idle");
    animator->setTrigger("hide");
    animator->resetTrigger("hide");
    animator->setTrigger("show");
    frame(20);
    EXPECT_TRUE(animator->isInState("Showed"));
}

TEST_F(DialogAnimator, StatesWithoutClipsArePassedThroughInOneStep) {
    animator->setController(DialogAnimation::controller(DialogAnimation::Clips{}));
    animator->setTrigger("show");
    frame();
    EXPECT_TRUE(animator->isInState("Showed"));
    animator->setTrigger("hide");
    frame();
    EXPECT_TRUE(animator->isInState("Hidden"));
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
}

TEST(AnimatorControllerBuilder, RejectsMachinesThatCannotRun) {
    using B = AnimatorControllerBuilder;
    struct Case {
        B builder;
        const char* message;
    };
    const Case cases[] = {
        {B(), "at least one state"},
        {B().state("A").state("A"), "\"A\" is defined twice"},
        {B().state("A").onTrigger("A", "go", "B"), "unknown state \"B\""},
        {B().state("A").onTrigger("C", "go", "A"), "from the unknown state \"C\""},
        {B().state("A").state("B").transition("A", {"B", "", false, 1.0f}), "neither a trigger nor an exit time"},
        {B().state("A").defaultState("Z"), "\"Z\" does not exist"},
    };
    for (const Case& c : cases)
        EXPECT_THAT([&] { c.builder.build(); }, ::testing::ThrowsMessage<std::invalid_argument>(::testing::HasSubstr(c.message)))
            << c.message;
}

TEST(AnimatorControllerBuilder, ExitTimeCarriesTheRestOfTheStepIntoTheNextState) {
    World world;
    GameObject& o = world.createObject("o");
    auto& animator = o.addComponent<Animator>();
    AnimationClip one = AnimationClip::pose("one", 1, 1);
    one.length = 1.0f;
    animator.setController(AnimatorControllerBuilder()
                               .state("A", one)
                               .state("B", one)
                               .state("C")
                               .atEnd("A", "B", 0.5f)
                               .atEnd("B", "C")
                               .build());
    animator.advance(0.75f);  // A ends at 0.5, B has run 0.25
    EXPECT_TRUE(animator.isInState("B"));
    EXPECT_FLOAT_EQ(animator.stateTime(), 0.25f);
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.25f);
    animator.advance(0.8f);
    EXPECT_TRUE(animator.isInState("C"));
}

}  // namespace
}  // namespace hoyo::ui::test

/*
 * Pins what each DialogShow option, closing and the back button do to the dialog stack, the opened
 * and closed events and the dialogs left on screen, with and without a hiding clip. Tests open
 * dialogs by name, let settle run the animations out, and then compare. Some checks come straight
 * after a call and others a frame or a whole clip later, because part of the work happens at once
 * and the rest follows as frames pass. A Ref that turns false means that its dialog was destroyed.
 */
#include <gmock/gmock.h>

#include "DialogFixture.h"

namespace hoyo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using Names = std::vector<std::string>;

class DialogShow_ : public DialogWorld {
protected:
    // Dialog objects that are active, in creation order.
    Names visible() const {
        Names names;
        // Looks at the world's root objects and not at the controller's stack, so the two can be
        // compared. A dialog waiting for destruction no longer counts as visible.
        for (GameObject* root : world.roots())
            if (root->getComponent<Dialog>() && root->activeSelf() && !root->pendingDestroy()) names.push_back(root->name());
        return names;
    }
    bool exists(const std::string& name) const { return world.find(name) != nullptr || hiddenRoot(name); }
    bool hiddenRoot(const std::string& name) const {
        for (GameObject* root : world.roots())
            if (root->name() == name) return true;
        return false;
    }
};

// A and B are opened first (A with nothing open), then C with `option`.
struct ShowCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    float hideSeconds;
    // Empty when C is opened over A alone.
    std::optional<DialogShow> openB;
    DialogShow option;
    // Bottom of the stack first, the dialog in front last. This is read before any frame has run.
    Names stackAfterShow;
    Names eventsOfShow;
    Names visibleAfterFrame;
    // Must not be empty, since its last name is also the expected current dialog.
    Names stackAfterClips;
};

class ShowOptions : public DialogShow_, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowOptions, LeaveTheStackTheEventsAndTheScreenAsExpected) {
    const ShowCase& c = GetParam();
    hideSeconds = c.hideSeconds;
    show("A", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    if (c.openB) show("B", *c.openB);
    settle();
    // Forgets the events of opening A and B, so that only those caused by C are compared.
    events.clear();

    show("C", c.option);
    // Stack and events are checked before a frame runs. In ReplaceOverAStackWithClip the stack is
    // still A, B, C here and is down to C after settle.
    EXPECT_THAT(stack(), ElementsAreArray(c.stackAfterShow));
    EXPECT_THAT(events, ElementsAreArray(c.eventsOfShow));
    frames(1);
    EXPECT_THAT(visible(), ElementsAreArray(c.visibleAfterFrame));
    settle();
    EXPECT_THAT(stack(), ElementsAreArray(c.stackAfterClips));
    EXPECT_EQ(currentName(), c.stackAfterClips.back());
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, ShowOptions,
    ::testing::Values(
        ShowCase{"DontShowThrowsTheNewOneAway", 0.0f, {}, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING, {"A"}, {}, {"A"}, {"A"}},
        ShowCase{"StackHidesTheOneInFront", 0.0f, {}, DialogShow::STACK, {"A", "C"}, {"opened"}, {"C"}, {"A", "C"}},
        ShowCase{"OverCurrentLeavesItVisible", 0.0f, {}, DialogShow::OVER_CURRENT, {"A", "C"}, {"opened"}, {"A", "C"},
                 {"A", "C"}},
        // The stack is empty for a moment, so the closed event comes before the opened one.
        ShowCase{"ReplaceAloneWithoutClip", 0.0f, {}, DialogShow::REPLACE_CURRENT, {"C"}, {"closed", "opened"}, {"C"},
                 {"C"}},
        // B closes at once and A comes back before C goes over it.
        ShowCase{"ReplaceOverAStackWithoutClip", 0.0f, DialogShow::STACK, DialogShow::REPLACE_CURRENT, {"A", "C"},
                 {"opened", "opened"}, {"A", "C"}, {"A", "C"}},
        ShowCase{"ReplaceOverAnOverlayWithoutClip", 0.0f, DialogShow::OVER_CURRENT, DialogShow::REPLACE_CURRENT,
                 {"A", "C"}, {"opened", "opened"}, {"A", "C"}, {"A", "C"}},
        // B plays its clip under C; its destruction cuts the stack down to C, and A stays hidden.
        ShowCase{"ReplaceOverAStackWithClip", 0.2f, DialogShow::STACK, DialogShow::REPLACE_CURRENT, {"A", "B", "C"},
                 {"opened"}, {"B", "C"}, {"C"}}),
    [](const ::testing::TestParamInfo<ShowCase>& info) { return std::string(info.param.name); });

TEST_F(DialogShow_, TheDiscardedDialogIsDestroyedAndNothingElseMoves) {
    Ref<Dialog> a = show("A", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    settle();
    Ref<Dialog> c = show("C", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    frames(1);
    // The new dialog was refused because A is showing, and one frame is enough for its object to
    // be gone.
    EXPECT_FALSE(c);
    EXPECT_EQ(stateOf(a), "Showed");
    EXPECT_TRUE(a->IsShowing());
}

TEST_F(DialogShow_, AStackedDialogReturnsWithItsShowAnimationAndCanCloseAgain) {
    Ref<Dialog> a = show("A", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    settle();
    show("B", DialogShow::STACK);
    settle();
    EXPECT_FALSE(a->IsShowing());
    controller->CloseCurrentDialog();
    // The close takes effect inside the call: A is current, active and showing before any frame
    // runs. Only its animation state needs the next frame to read Showing.
    EXPECT_EQ(currentName(), "A");
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_TRUE(a->IsShowing());
    frames(1);
    EXPECT_EQ(stateOf(a), "Showing");
    settle();
    EXPECT_EQ(stateOf(a), "Showed");
    controller->CloseCurrentDialog();
    frames(1);
    EXPECT_FALSE(a);
    EXPECT_THAT(stack(), IsEmpty());
    // Two dialogs were closed but only one closed event came, because it is sent when the stack
    // becomes empty and B's close left A on it.
    EXPECT_EQ(count("closed"), 1);
}

TEST_F(DialogShow_, AfterAReplaceWithClipTheCutOffDialogNeverReturns) {
    hideSeconds = 0.2f;
    Ref<Dialog> a = show("A", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    show("B", DialogShow::STACK);
    settle();
    show("C", DialogShow::REPLACE_CURRENT);
    settle();
    controller->CloseCurrentDialog();
    settle();
    EXPECT_EQ(currentName(), "none");
    EXPECT_THAT(stack(), IsEmpty());
    // A was cut from the stack but not destroyed: its object still exists and stays inactive after
    // C closes.
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->gameObject().activeSelf());
}

struct BackCase {
    const char* name;
    float hideSeconds;
};

class OverCurrentBack : public DialogShow_, public ::testing::WithParamInterface<BackCase> {};

// Unlike a stacked pair, an overlay and the dialog it lies on go together on one press, and the
// closed event still comes once.
TEST_P(OverCurrentBack, OnePressClosesBoth) {
    hideSeconds = GetParam().hideSeconds;
    Ref<Dialog> a = show("A", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    Ref<Dialog> b = show("B", DialogShow::OVER_CURRENT);
    settle();
    events.clear();
    pressBack();
    settle();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(currentName(), "none");
    EXPECT_THAT(stack(), IsEmpty());
    EXPECT_EQ(count("closed"), 1);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, OverCurrentBack,
                         ::testing::Values(BackCase{"WithoutClip", 0.0f}, BackCase{"WithClip", 0.2f}),
                         [](const ::testing::TestParamInfo<BackCase>& info) { return std::string(info.param.name); });

TEST_F(DialogShow_, BackClosesOnlyTheTopOfAStackThenTheOneThatReturned) {
    Ref<Dialog> a = show("A", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    show("B", DialogShow::STACK);
    settle();
    pressBack();
    settle();
    EXPECT_THAT(stack(), ElementsAre("A"));
    EXPECT_TRUE(a->gameObject().activeSelf());
    pressBack();
    settle();
    EXPECT_FALSE(a);
    EXPECT_THAT(stack(), IsEmpty());
}

TEST_F(DialogShow_, BackClosesWithoutRunningTheButtonsCallback) {
    int oks = 0;
    controller->ShowOkDialog("T", "M", [&] { ++oks; }, DialogShow::REPLACE_CURRENT);
    settle();
    pressBack();
    frames(1);
    // Back goes straight to closing, so the OK callback never runs, though the dialog closes as
    // usual.
    EXPECT_EQ(oks, 0);
    EXPECT_EQ(currentName(), "none");
    EXPECT_EQ(count("closed"), 1);
}

TEST_F(DialogShow_, ASecondPressDuringTheHidingClipRunsTheCallbackButClosesOnce) {
    hideSeconds = 0.2f;
    int oks = 0;
    controller->ShowOkDialog("T", "M", [&] { ++oks; }, DialogShow::REPLACE_CURRENT);
    // The controller holds the dialog as its base type; the cast gives access to OnOkClick.
    Ref<OkDialog> ok(dynamic_cast<OkDialog*>(controller->current.get()));
    settle();
    int closes = 0;
    // Counts the dialog's own close event, apart from the closed entries that the fixture records.
    ok->onDialogCompleteClosed.subscribe(Delegate<>::keyed(this, 99, [&] { ++closes; }));
    ok->OnOkClick();
    // Three frames are 0.05 s of a 0.2 s clip, so the second press lands while the dialog is still
    // hiding.
    frames(3);
    EXPECT_EQ(stateOf(ok), "Hiding");
    ok->OnOkClick();
    settle();
    // Each press runs the callback, but a close already under way is not started again.
    EXPECT_EQ(oks, 2);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(count("closed"), 1);
    EXPECT_FALSE(ok);
}

TEST_F(DialogShow_, TheHidingClipDelaysTheCloseByItsLength) {
    hideSeconds = 0.5f;
    Ref<Dialog> a = show("A", DialogShow::REPLACE_CURRENT);
    settle();
    controller->CloseCurrentDialog();
    // 25 / 60 = 0.42 s is short of the 0.5 s clip, and until it ends the dialog stays alive and
    // current. Six more frames make 31 / 60 = 0.52 s, just past the end.
    frames(25);  // 0.42 s
    EXPECT_TRUE(a);
    EXPECT_EQ(currentName(), "A");
    frames(6);
    EXPECT_FALSE(a);
    EXPECT_EQ(currentName(), "none");
}

}  // namespace
}  // namespace hoyo::test

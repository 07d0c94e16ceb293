/*
 * Checks what the controller keeps and drops when dialogs or the controller itself are destroyed,
 * when a scene changes, and when a dialog cannot be made or closed. The tests open named dialogs,
 * cause one such event, let frames pass so that destruction takes effect, and compare the stack,
 * the dialog in front and the logged events. References taken beforehand tell which objects
 * survived. Several tests clear `events` first, so that the openings do not count.
 */
#include <gmock/gmock.h>

#include "DialogFixture.h"
#include "ErrorLines.h"
#include "platform/engine/Log.h"

namespace hoyo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DialogLifecycle : public DialogWorld {
protected:
    // An empty scene is enough: loading it removes what is not kept across loads and adds nothing
    // of its own.
    DialogLifecycle() { world.scenes().add("Other", [](World&) {}); }
};

struct SceneChangeCase {
    const char* name;
    float hideSeconds;
    DialogShow openB;
    bool closeBFirst;  // B is in its hiding clip when the scene changes
};

class SceneChange : public DialogLifecycle, public ::testing::WithParamInterface<SceneChangeCase> {};

TEST_P(SceneChange, DestroysTheOpenDialogsAndLeavesTheControllerEmpty) {
    const SceneChangeCase& c = GetParam();
    // Has to be set before the first show(), because each copy reads it while it is being built.
    hideSeconds = c.hideSeconds;
    Ref<Dialog> a = show("A", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    Ref<Dialog> b = show("B", c.openB);
    settle();
    if (c.closeBFirst) {
        controller->CloseCurrentDialog();
        // Two frames are about 0.03 s, well inside the 0.2 s hiding clip, so B is still on its way
        // out when the scene changes.
        frames(2);
    }
    events.clear();
    world.loadSceneNow("Other");
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(currentName(), "none");
    EXPECT_THAT(stack(), IsEmpty());
    // Two dialogs go, but the controller reports closing once, when nothing is left open, and not
    // once per dialog.
    EXPECT_EQ(count("closed"), 1);
    EXPECT_EQ(DialogController::instance.get(), controller);
    // The controller and its four templates outlive the load; only the copies are removed.
    EXPECT_EQ(controller->baseDialogs.size(), 4u);
    EXPECT_TRUE(controller->baseDialogs[3]);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, SceneChange,
    ::testing::Values(SceneChangeCase{"Stacked", 0.0f, DialogShow::STACK, false},
                      SceneChangeCase{"Overlaid", 0.0f, DialogShow::OVER_CURRENT, false},
                      SceneChangeCase{"OverlaidTopClosing", 0.2f, DialogShow::OVER_CURRENT, true},
                      SceneChangeCase{"StackedTopClosing", 0.2f, DialogShow::STACK, true}),
    [](const ::testing::TestParamInfo<SceneChangeCase>& info) { return std::string(info.param.name); });

TEST_F(DialogLifecycle, DestroyingADialogBeneathTheTopCutsTheStackToTheTop) {
    Ref<Dialog> a = show("A", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    show("B", DialogShow::STACK);
    show("C", DialogShow::OVER_CURRENT);
    world.destroy(a->gameObject());
    frames(1);
    // From A, B, C the cut leaves just C. B goes from the stack too, although it was not the one
    // destroyed.
    EXPECT_THAT(stack(), ElementsAre("C"));
    EXPECT_EQ(currentName(), "C");
}

// Destruction, unlike a close, cuts the stack first: the dialog beneath does not return.
TEST_F(DialogLifecycle, DestroyingTheTopOutsideACloseLeavesTheControllerEmpty) {
    Ref<Dialog> a = show("A", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    Ref<Dialog> b = show("B", DialogShow::STACK);
    settle();
    events.clear();
    world.destroy(b->gameObject());
    frames(1);
    EXPECT_THAT(stack(), IsEmpty());
    EXPECT_EQ(currentName(), "none");
    EXPECT_THAT(events, ElementsAre("closed"));
    ASSERT_TRUE(a);
    // A was hidden when B was stacked on it. It still exists, but it is no longer in the stack and
    // nothing brings it back.
    EXPECT_FALSE(a->gameObject().activeSelf());
}

TEST_F(DialogLifecycle, ALaterControllerDestroysItselfAndTheFirstStays) {
    GameObject& second = world.createObject("DialogController");
    second.addComponent<DialogController>();
    Ref<GameObject> secondRef(second);
    // The extra controller is gone after a frame, so the reference is checked only then.
    frames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(DialogController::instance.get(), controller);
    EXPECT_TRUE(controller->gameObject().keptAcrossLoads());
}

TEST_F(DialogLifecycle, TheReferenceReadsEmptyOnceTheControllerIsDestroyed) {
    world.destroy(controller->gameObject());
    frames(1);
    EXPECT_FALSE(DialogController::instance);
}

TEST_F(DialogLifecycle, ACopyIsATopLevelObjectOfItsKindThatAScenLoadRemoves) {
    // An unusual position makes it visible that the copy is placed where the controller stands,
    // although it is not its child.
    controller->transform().setPosition({3.0f, 4.0f, 5.0f});
    Dialog* dialog = controller->GetDialog(DialogType::Incen);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dynamic_cast<IncenDialog*>(dialog), nullptr);
    EXPECT_EQ(dialog->dialogType, DialogType::Incen);
    // Having no parent is what lets a scene load remove the copy; as a child of the kept
    // controller it would stay.
    EXPECT_EQ(dialog->gameObject().parent(), nullptr);
    EXPECT_FALSE(dialog->gameObject().activeSelf());
    EXPECT_EQ(dialog->transform().position(), glm::vec3(3.0f, 4.0f, 5.0f));
    EXPECT_EQ(controller->baseDialogs[3]->dialogType, DialogType::Incen);
    Ref<Dialog> copy(dialog);
    world.loadSceneNow("Other");
    EXPECT_FALSE(copy);
}

TEST_F(DialogLifecycle, AKindWithoutATemplateOrWithTheWrongOneShowsNothing) {
    LogCapture log;
    // There are four templates, at 0 to 3, so 7 has none and is named in the error line.
    controller->ShowDialog(7);
    // The Ok slot now yields an IncenDialog. The copy can be made but is not the kind asked for,
    // so it has to be removed again and the error names the kind.
    controller->baseDialogs[static_cast<int>(DialogType::Ok)] = controller->baseDialogs[static_cast<int>(DialogType::Incen)];
    bool called = false;
    controller->ShowOkDialog("T", "M", [&] { called = true; }, DialogShow::REPLACE_CURRENT);
    frames(1);
    EXPECT_EQ(currentName(), "none");
    EXPECT_THAT(stack(), IsEmpty());
    EXPECT_TRUE(events.empty());
    // The one root left is the controller's own object.
    EXPECT_EQ(world.roots().size(), 1u) << "a half-made dialog was left behind";
    EXPECT_TRUE(errorLineWith(log, {"DialogController", "7"})) << testing::PrintToString(log.lines());
    EXPECT_TRUE(errorLineWith(log, {"DialogController", dialogTypeName(DialogType::Ok)}))
        << testing::PrintToString(log.lines());
}

TEST_F(DialogLifecycle, ADialogShownWithoutTheControllerInFrontTellsItsOwnListeners) {
    Dialog* dialog = make("Loose");
    int opened = 0;
    dialog->onDialogOpened.subscribe(Delegate<Dialog&>::keyed(this, 1, [&](Dialog&) { ++opened; }));
    // Show() called directly bypasses the controller, so the dialog itself tells its listeners
    // that it opened.
    dialog->Show();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(dialog->IsShowing());

    Dialog* pushed = make("Pushed");
    int pushedOpened = 0;
    pushed->onDialogOpened.subscribe(Delegate<Dialog&>::keyed(this, 2, [&](Dialog&) { ++pushedOpened; }));
    controller->ShowDialog(pushed, DialogShow::OVER_CURRENT);
    // Shown through the controller, the same kind of listener is not called.
    EXPECT_EQ(pushedOpened, 0);
}

TEST_F(DialogLifecycle, ADialogNotInIdleWhenShownIsVisibleButIgnoresClose) {
    Dialog* dialog = make("Late");
    dialog->gameObject().setActive(true);
    // Forces the animator past its idle state before the show, so the dialog becomes visible
    // without going through the showing step.
    dialog->anim->play("Showed");
    controller->ShowDialog(dialog, DialogShow::REPLACE_CURRENT);
    EXPECT_TRUE(dialog->gameObject().activeSelf());
    EXPECT_FALSE(dialog->IsShowing());
    EXPECT_TRUE(dialog->IsShowed());
    Ref<Dialog> ref(dialog);
    controller->CloseCurrentDialog();
    pressBack();
    settle();
    // Neither the controller's close nor the back key had an effect, even after 40 frames, and the
    // dialog keeps its place in front.
    EXPECT_TRUE(ref);
    EXPECT_EQ(currentName(), "Late");
}

TEST_F(DialogLifecycle, CloseDialogAndIsDialogShowingLookAtTheKindInFront) {
    controller->ShowOkDialog("T", "M", nullptr, DialogShow::REPLACE_CURRENT);
    EXPECT_TRUE(controller->IsDialogShowing());
    EXPECT_TRUE(controller->IsDialogShowing(DialogType::Ok));
    EXPECT_FALSE(controller->IsDialogShowing(DialogType::Incen));
    // Asking to close a kind that is not in front does nothing; the Ok dialog stays until its own
    // kind is named.
    controller->CloseDialog(DialogType::Incen);
    frames(1);
    EXPECT_TRUE(controller->IsDialogShowing());
    controller->CloseDialog(DialogType::Ok);
    frames(1);
    EXPECT_FALSE(controller->IsDialogShowing());
}

}  // namespace
}  // namespace hoyo::test

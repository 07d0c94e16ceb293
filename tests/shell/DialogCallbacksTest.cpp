/*
 * Checks how a dialog's buttons reach the callbacks handed to the controller, and in what order a
 * close reports itself. A callback made by note() appends its word to `calls`, so a test can read
 * back what ran and in which order. The parameterized test takes the four kinds down one path:
 * showKind() opens the dialog, settle() lets it play in, the case presses a button, and the log,
 * the emptied reference and the "closed" event are compared. The other tests cover labels from the
 * caller, absent callbacks and close listeners.
 */
#include <functional>
#include <map>

#include <gmock/gmock.h>

#include "DialogFixture.h"

namespace hoyo::test {
namespace {

std::string textOf(const Ref<GameObject>& object) { return object->getComponent<ui::Text>()->text; }

class DialogCallbacks : public DialogWorld {
protected:
    // The callback writes into the fixture, so it must not run once the fixture's own members are
    // gone.
    std::function<void()> note(const std::string& what) {
        return [this, what] { calls.push_back(what); };
    }
    std::vector<std::string> calls;
};

// Which button is pressed on the dialog in front, and which callback it must run.
struct ClickCase {
    const char* name;
    DialogType type;
    // Takes the base type so that handlers of unrelated dialog kinds fit in one table; pressOn()
    // does the cast back.
    std::function<void(Dialog&)> press;
    const char* expected;
};

class TypedShows : public DialogCallbacks, public ::testing::WithParamInterface<ClickCase> {
protected:
    // Every callback gets its own word, so a button wired to the wrong one shows up as a different
    // word in `calls`, not just as a missing call.
    void showKind(DialogType type) {
        switch (type) {
            case DialogType::YesNo:
                controller->ShowYesNoDialog("Title", "Body", note("yes"), note("no"), DialogShow::REPLACE_CURRENT);
                break;
            case DialogType::YesNoShop:
                controller->ShowYesNoShopDialog("Title", "Body", "Buy", "Later", note("yes"), note("no"), note("shop"),
                                                DialogShow::REPLACE_CURRENT);
                break;
            case DialogType::Ok: controller->ShowOkDialog("Title", "Body", note("ok"), DialogShow::REPLACE_CURRENT); break;
            case DialogType::Incen:
                controller->ShowIncenDialog("Title", "Body", note("yes"), note("no"), DialogShow::REPLACE_CURRENT);
                break;
        }
    }
};

TEST_P(TypedShows, FillTheTextsRunTheButtonsOwnCallbackAndClose) {
    const ClickCase& c = GetParam();
    showKind(c.type);
    // A Ref reads empty once its object is destroyed, which is how the end of the test sees that
    // the dialog is gone.
    Ref<Dialog> dialog = controller->current;
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->dialogType, c.type);
    EXPECT_EQ(textOf(dialog->title), "Title");
    EXPECT_EQ(textOf(dialog->message), "Body");
    settle();
    c.press(*dialog);
    // hideSeconds is 0 here, so there is no hiding clip to wait for and one frame is enough for
    // the dialog to be destroyed.
    frames(1);
    EXPECT_THAT(calls, ::testing::ElementsAre(c.expected));
    EXPECT_FALSE(dialog);
    EXPECT_EQ(count("closed"), 1);
}

// Wraps a member handler of one dialog kind as a function on Dialog. The cast is to a reference,
// so a case that pairs a handler with the wrong kind throws std::bad_cast instead of calling
// through a bad pointer.
template <class Kind>
std::function<void(Dialog&)> pressOn(void (Kind::*handler)()) {
    return [handler](Dialog& d) { (dynamic_cast<Kind&>(d).*handler)(); };
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, TypedShows,
    ::testing::Values(ClickCase{"YesNoYes", DialogType::YesNo, pressOn(&YesNoDialog::OnYesClick), "yes"},
                      ClickCase{"YesNoNo", DialogType::YesNo, pressOn(&YesNoDialog::OnNoClick), "no"},
                      ClickCase{"ShopYes", DialogType::YesNoShop, pressOn(&YesNoShopDialog::OnYesClick), "yes"},
                      ClickCase{"ShopNo", DialogType::YesNoShop, pressOn(&YesNoShopDialog::OnNoClick), "no"},
                      ClickCase{"ShopShop", DialogType::YesNoShop, pressOn(&YesNoShopDialog::OnShopClick), "shop"},
                      ClickCase{"Ok", DialogType::Ok, pressOn(&OkDialog::OnOkClick), "ok"},
                      ClickCase{"IncenYes", DialogType::Incen, pressOn(&IncenDialog::OnYesClick), "yes"},
                      ClickCase{"IncenNo", DialogType::Incen, pressOn(&IncenDialog::OnNoClick), "no"}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

TEST_F(DialogCallbacks, TheShopDialogTakesItsButtonLabelsFromTheCaller) {
    controller->ShowYesNoShopDialog("T", "M", "Buy", "Later", nullptr, nullptr, nullptr, DialogShow::REPLACE_CURRENT);
    Dialog& dialog = *controller->current;
    EXPECT_EQ(textOf(dialog.yestext), "Buy");
    EXPECT_EQ(textOf(dialog.notext), "Later");
}

TEST_F(DialogCallbacks, MissingCallbacksAreSkippedAndTheDialogStillCloses) {
    // A nullptr becomes an empty std::function, and calling one of those would throw, so the
    // handler has to test it before the call.
    controller->ShowYesNoDialog("T", "M", nullptr, nullptr, DialogShow::REPLACE_CURRENT);
    Ref<Dialog> dialog = controller->current;
    settle();
    dynamic_cast<YesNoDialog&>(*dialog).OnYesClick();
    frames(1);
    EXPECT_FALSE(dialog);
}

TEST_F(DialogCallbacks, ADialogTellsItsCloseListenersBeforeItGoes) {
    controller->ShowOkDialog("T", "M", note("ok"), DialogShow::REPLACE_CURRENT);
    Dialog& dialog = *controller->current;
    // The dialog may still tell its listeners when the world goes, after this test's log.
    auto listening = std::make_shared<bool>(true);
    // The flag is held by shared_ptr and captured by value, so it outlives the test body. `calls`
    // belongs to the derived fixture and is destroyed before the base's world, so a late notice
    // must find the flag false and leave the vector alone.
    dialog.onDialogClosed.subscribe(Delegate<Dialog&>::keyed(this, 1, [this, listening](Dialog& d) {
        if (*listening) calls.push_back("closed:" + std::string(dialogTypeName(d.dialogType)));
    }));
    dialog.onDialogCompleteClosed.subscribe(Delegate<>::keyed(this, 2, [this, listening] {
        if (*listening) calls.push_back("complete");
    }));
    settle();
    dynamic_cast<OkDialog&>(dialog).OnOkClick();
    // No frame runs between the click and these checks: without a hiding clip the callback and
    // both notices happen inside OnOkClick(). The assertion also guards the three indexed reads
    // below.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "ok");
    EXPECT_EQ(calls[1], "closed:Ok");
    EXPECT_EQ(calls[2], "complete");
    EXPECT_EQ(currentName(), "none");
    *listening = false;
}

}  // namespace
}  // namespace hoyo::test

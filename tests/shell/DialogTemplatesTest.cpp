/*
 * Runs the dialogs made by buildDialogController without a window, to check their buttons,
 * callbacks, hit areas and life across scene loads. The fixture registers its services, loads a
 * scene that builds the controller and keeps a pointer to it. Tests then show a dialog, step about
 * half a second of frames so that its animation ends, and find buttons by name inside the current
 * dialog. A small script host at the end captures what the dialog command prints.
 */
#include <map>
#include <memory>

#include <gmock/gmock.h>

#include "ads/ControladorIncentivado.h"
#include "platform/engine/Automation.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/World.h"
#include "platform/render/Canvas2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "shell/dialogs/DialogCommands.h"
#include "shell/dialogs/DialogController.h"
#include "shell/dialogs/DialogTemplates.h"
#include "shell/dialogs/IncenDialog.h"
#include "shell/dialogs/OkDialog.h"
#include "shell/dialogs/YesNoDialog.h"
#include "shell/dialogs/YesNoShopDialog.h"

namespace hoyo::test {
namespace {

using ::testing::ElementsAreArray;

// The real templates in a headless world with the UI system, as the app runs them.
class GameDialogs : public ::testing::Test {
protected:
    GameDialogs() : world(WallClock::Mode::Manual), ui(world) {
        // The services and the UI system are in place before the Menu scene is loaded, because
        // loading it builds the controller and its templates at once.
        world.setService<Input>(&input);
        world.setService<Screen>(&screen);
        world.setService<Canvas2D>(&canvas);
        world.setService<ui::UiSystem>(&ui);
        world.addSystem(ui);
        world.scenes().add("Menu", [](World& w) { buildDialogController(w); });
        // An empty scene, used to leave Menu and come back to it.
        world.scenes().add("Juego", [](World&) {});
        world.loadSceneNow("Menu");
        controller = DialogController::instance.get();
    }
    // ui is declared after world and so is destroyed first. It has to leave the world's list of
    // systems before that happens.
    ~GameDialogs() override { world.removeSystem(ui); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.frame(1.0 / 60.0);
            // Clears per-frame input after each step, so that a press made in one frame is not
            // seen again in the next.
            input.clearFrameState();
        }
    }
    std::vector<std::string> buttonNames(const GameObject& object) const {
        std::vector<std::string> names;
        collect(object, names);
        return names;
    }
    // Lists an object before its children and children in their stored order. The expected button
    // lists follow that order, as they are compared element by element.
    static void collect(const GameObject& object, std::vector<std::string>& names) {
        if (object.getComponent<ui::Button>()) names.push_back(object.name());
        for (const GameObject* child : object.children()) collect(*child, names);
    }
    // Null when the dialog has no such object or the object is not a button. A dialog must be
    // open.
    ui::Button* button(const std::string& name) const {
        GameObject* found = findIn(controller->current->gameObject(), name);
        return found ? found->getComponent<ui::Button>() : nullptr;
    }
    static GameObject* findIn(GameObject& object, const std::string& name) {
        if (object.name() == name) return &object;
        for (GameObject* child : object.children())
            if (GameObject* found = findIn(*child, name)) return found;
        return nullptr;
    }

    // The order of these members matters: input, screen and canvas come before world so that they
    // outlive it, and ui comes after because its constructor takes the world.
    Input input;
    Screen screen;
    Canvas2D canvas;
    World world;
    ui::UiSystem ui;
    DialogController* controller = nullptr;
};

struct KindCase {
    const char* name;
    DialogType type;
    // Name of the template object; the copy put on screen has "(Clone)" added to it.
    const char* object;
    std::vector<std::string> buttons;
};

class Templates : public GameDialogs, public ::testing::WithParamInterface<KindCase> {};

TEST_P(Templates, AreInactiveChildrenOfTheControllerWithTheirKindsButtons) {
    const KindCase& c = GetParam();
    ASSERT_NE(controller, nullptr);
    // The templates are indexed by the value of DialogType, so the order of baseDialogs must match
    // the enum. at() throws for a type without an entry.
    Dialog* base = controller->baseDialogs.at(static_cast<std::size_t>(c.type)).get();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->gameObject().name(), c.object);
    EXPECT_EQ(base->gameObject().parent(), &controller->gameObject());
    // The template stays hidden under the controller, and ShowDialog puts a copy on screen.
    EXPECT_FALSE(base->gameObject().activeSelf());
    EXPECT_THAT(buttonNames(base->gameObject()), ElementsAreArray(c.buttons));

    controller->ShowDialog(c.type, DialogShow::REPLACE_CURRENT);
    Dialog& shown = *controller->current;
    EXPECT_EQ(shown.gameObject().name(), std::string(c.object) + "(Clone)");
    EXPECT_EQ(shown.dialogType, c.type);
    EXPECT_TRUE(shown.IsShowing());
    EXPECT_TRUE(shown.hidingAnimation.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, Templates,
    ::testing::Values(KindCase{"YesNo", DialogType::YesNo, "YesNoDialog", {"YesButton", "NoButton"}},
                      KindCase{"YesNoShop", DialogType::YesNoShop, "YesNoShopDialog", {"YesButton", "ShopButton", "NoButton"}},
                      KindCase{"Ok", DialogType::Ok, "OkDialog", {"OkButton"}},
                      KindCase{"Incen", DialogType::Incen, "IncenDialog", {"YesButton", "NoButton"}}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST_F(GameDialogs, EachButtonOfTheTemplatesRunsItsCallbackAndClosesTheDialog) {
    struct Press {
        DialogType type;
        const char* button;
        const char* expected;
    };
    // Incen is pressed only on its no button: this world has no video tracker, so the offer's yes
    // button is off and takes no clicks.
    const Press presses[] = {{DialogType::YesNo, "YesButton", "yes"},       {DialogType::YesNo, "NoButton", "no"},
                             {DialogType::YesNoShop, "YesButton", "yes"},   {DialogType::YesNoShop, "ShopButton", "shop"},
                             {DialogType::YesNoShop, "NoButton", "no"},     {DialogType::Ok, "OkButton", "ok"},
                             {DialogType::Incen, "NoButton", "no"}};
    for (const Press& p : presses) {
        // Callbacks append their word, so one that ran twice would leave "yesyes" and fail the
        // comparison, as would a wrong callback.
        std::string called;
        // The callbacks refer to this pass's string, so they must have run or been dropped before
        // the pass ends. The dialog is closed by then.
        auto note = [&called](const char* what) { return [&called, what] { called += what; }; };
        switch (p.type) {
            case DialogType::YesNo:
                controller->ShowYesNoDialog("T", "M", note("yes"), note("no"), DialogShow::REPLACE_CURRENT);
                break;
            case DialogType::YesNoShop:
                controller->ShowYesNoShopDialog("T", "M", "Y", "N", note("yes"), note("no"), note("shop"),
                                                DialogShow::REPLACE_CURRENT);
                break;
            case DialogType::Ok: controller->ShowOkDialog("T", "M", note("ok"), DialogShow::REPLACE_CURRENT); break;
            case DialogType::Incen:
                controller->ShowIncenDialog("T", "M", note("yes"), note("no"), DialogShow::REPLACE_CURRENT);
                break;
        }
        // Half a second for the opening to finish before the click; the same wait afterwards lets
        // the hiding clip end before the dialog is expected gone.
        frames(30);
        ui::Button* b = button(p.button);
        ASSERT_NE(b, nullptr) << p.button;
        EXPECT_TRUE(b->click()) << p.button;
        frames(30);
        EXPECT_EQ(called, p.expected) << p.button;
        EXPECT_FALSE(controller->IsDialogShowing()) << p.button;
    }
}

TEST_F(GameDialogs, AnOpenDialogCoversTheGameAndTakesItsPresses) {
    GameObject& game = world.createObject("Canvas");
    game.addComponent<ui::Canvas>();
    GameObject& play = world.createObject("Play", &game);
    play.addComponent<ui::RectTransform>().stretch();
    play.addComponent<ui::Image>();
    ui::Button& playButton = play.addComponent<ui::Button>();
    glm::vec2 corner{20.0f, 20.0f};
    // Proves first that the game's full-screen button is hit at this corner, so that the null
    // after the dialog opens can only come from the dialog.
    ASSERT_EQ(ui.buttonAt(corner), &playButton);

    controller->ShowOkDialog("T", "M", nullptr, DialogShow::REPLACE_CURRENT);
    frames(30);
    // The dialog covers the corner without having a button there, so a press is swallowed and does
    // not reach the game.
    EXPECT_EQ(ui.buttonAt(corner), nullptr);
    ui::Button* ok = button("OkButton");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ui.buttonAt(ok->getComponent<ui::RectTransform>()->screenRect().center()), ok);
}

TEST_F(GameDialogs, ASecondVisitOfTheMenuKeepsTheFirstControllerAndItsOpenDialogsGoWithTheScene) {
    controller->ShowOkDialog("T", "M", nullptr, DialogShow::REPLACE_CURRENT);
    world.loadSceneNow("Juego");
    world.loadSceneNow("Menu");
    // The second load of Menu runs the builder again. After one frame a single controller is left
    // among the roots, and it is the first one.
    frames(1);
    EXPECT_EQ(DialogController::instance.get(), controller);
    int controllers = 0;
    for (GameObject* root : world.roots()) controllers += root->name() == "DialogController";
    EXPECT_EQ(controllers, 1);
    // The dialog left with its scene, and the surviving controller no longer reports it and can
    // open a new one.
    EXPECT_FALSE(controller->IsDialogShowing());
    controller->ShowOkDialog("T", "M", nullptr, DialogShow::REPLACE_CURRENT);
    EXPECT_TRUE(controller->IsDialogShowing(DialogType::Ok));
}

class RecordingHost : public ScriptHost {
public:
    // Keeps a reference, so the world must outlive the host.
    explicit RecordingHost(World& world) : world_(world) {}
    World& world() override { return world_; }
    // Steps the world by the same 1/60 s that frameTime reports.
    void runFrames(int frames) override {
        for (int i = 0; i < frames; ++i) world_.frame(1.0 / 60.0);
    }
    void print(const std::string& line) override { lines.push_back(line); }
    void quit(int) override {}
    double frameTime() const override { return 1.0 / 60.0; }
    std::vector<std::string> lines;

private:
    World& world_;
};

// The offer's yes button says why it takes no clicks, on the line under it, and only then.
TEST_F(GameDialogs, TheOffersYesButtonShowsWhyItIsOffOnlyWhenNoVideoIsReady) {
    auto& tracker = world.createObject("ControladorIncentivado").addComponent<ControladorIncentivado>();
    // Both states run on one tracker, none ready first, so the second pass also shows that a newly
    // opened offer picks up the changed count.
    for (int ready : {0, 1}) {
        SCOPED_TRACE(ready ? "a video is ready" : "no video is ready");
        tracker.incentivados_cargados = ready;
        frames(1);
        controller->ShowIncenDialog("T", "M", nullptr, nullptr, DialogShow::REPLACE_CURRENT);
        frames(30);
        ui::Button* yes = button("YesButton");
        GameObject* reason = findIn(controller->current->gameObject(), IncenDialog::kYesReason);
        // Checked before use, because the lines below go through both pointers.
        ASSERT_TRUE(yes && reason);
        EXPECT_EQ(yes->interactable, ready > 0);
        // Asks for activity in the whole hierarchy, so a reason line hidden by a parent would
        // count as hidden too.
        EXPECT_EQ(reason->activeInHierarchy(), ready == 0);
        EXPECT_EQ(reason->getComponent<ui::Text>()->text, "No video ready");
        // Under the button, within its width.
        ui::Rect under = reason->getComponent<ui::RectTransform>()->screenRect();
        ui::Rect face = yes->getComponent<ui::RectTransform>()->screenRect();
        // y grows upwards, so the top of the line must not lie above the bottom edge of the
        // button.
        EXPECT_LE(under.max.y, face.min.y);
        EXPECT_NEAR(under.center().x, face.center().x, 0.5f);
    }
    // A static outlives this test's world, so it is cleared to keep the tracker from showing up in
    // later tests of the same process.
    ControladorIncentivado::_Instance = nullptr;
}

TEST_F(GameDialogs, TheDialogCommandPrintsTheDialogInFrontOrNone) {
    Automation automation;
    addDialogCommands(automation);
    std::string error;
    auto script = automation.parse("dialog\n", error);
    ASSERT_TRUE(script) << error;
    RecordingHost host(world);
    bool stop = false;

    // One parsed script is run twice, first with nothing open and then with an offer in front, and
    // each run adds one line to the host.
    automation.run(*script, host, stop);
    controller->ShowIncenDialog("WATCH A VIDEO", "Watch a video to get 3 more shoots.", nullptr, nullptr,
                                DialogShow::REPLACE_CURRENT);
    frames(1);
    automation.run(*script, host, stop);
    ASSERT_EQ(host.lines.size(), 2u);
    EXPECT_EQ(host.lines[0], "none");
    // Without a tracker no video is ready, so the yes button is printed with "off" and the no
    // button without it.
    EXPECT_EQ(host.lines[1],
              "Incen title=\"WATCH A VIDEO\" message=\"Watch a video to get 3 more shoots.\" YesButton=\"YES\" off "
              "NoButton=\"NO\" open=1");
    // The command takes no arguments, and an extra word is refused when the script is parsed,
    // before anything runs.
    EXPECT_FALSE(automation.parse("dialog extra\n", error));
}

}  // namespace
}  // namespace hoyo::test

/*
 * Checks who receives a pointer press: a button, the collider under the pointer or, when both are
 * missed, the touch list. ScriptedInput feeds Input, a world frame runs the dispatch and the UI,
 * and PointerLog writes down the hooks the ball gets. Whoever takes the press keeps it until the
 * release, wherever the pointer goes. Each frame needs a fresh entry in log before it runs,
 * because the hooks append to the last one.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/World.h"
#include "platform/input/PointerDispatch.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace hoyo::test {
namespace {

// Notes the pointer hooks an object gets, frame by frame.
class PointerLog : public Component {
public:
    // Keeps a reference to the fixture's list, which must have an entry by the time a hook is
    // called.
    explicit PointerLog(std::vector<std::string>& log) : log_(log) {}
    // The space after each word separates several hooks in one frame; frame() takes the last one
    // off.
    void onPointerDown() override { log_.back() += "down "; }
    void onPointerHeld() override { log_.back() += "held "; }
    void onPointerUp() override { log_.back() += "up "; }

private:
    std::vector<std::string>& log_;
};

// Half of 1280 by 720. The camera looks straight at the ball, so the ball is drawn there.
constexpr glm::vec2 kCentre{640, 360};  // where the ball is on screen
constexpr glm::vec2 kCorner{40, 40};    // where nothing is

// A headless play scene: a camera ten units in front of a one-unit box (the ball), with the
// physics, the UI and the pointer dispatch set up as the app sets them up.
class PointerDispatchTest : public testing::Test {
protected:
    PointerDispatchTest() {
        world.setService<Screen>(&screen);
        world.setService<Input>(&input);
        world.setService<Canvas2D>(&canvas2d);
        world.setService<PhysicsWorld>(&physics);
        world.setService<ui::UiSystem>(&ui);
        world.addSystem(physics);
        world.addSystem(dispatch);
        world.addSystem(ui);
        GameObject& camera = world.createObject("Main Camera");
        camera.setTag("MainCamera");
        camera.addComponent<Camera>();
        camera.transform().setPosition({0, 0, -10});
        ball = &world.createObject("Ball");
        ball->addComponent<BoxCollider>();
        ball->addComponent<PointerLog>(log);
    }
    // ui is declared after world and so is destroyed before it. Removing the systems here keeps
    // the world from being left with a reference to a system that is gone.
    ~PointerDispatchTest() override {
        world.removeSystem(ui);
        world.removeSystem(dispatch);
        world.removeSystem(physics);
    }

    // Runs a frame as the app does; its pointer events go to a new log entry.
    std::string frame() {
        // The entry comes first, as the hooks called during the frame write into it.
        log.emplace_back();
        canvas2d.clear();
        world.frame(1.0 / 60.0);
        // Cleared only after the frame, so its updates still see this frame's presses. After
        // frame() returns, Input is already past them.
        input.clearFrameState();
        std::string events = log.back();
        // An empty entry is a frame with no hooks, and pop_back() must not be called on it.
        if (!events.empty()) events.pop_back();
        return events;
    }
    ui::Button& button(glm::vec2 min, glm::vec2 size) {
        GameObject& canvas = world.createObject("Canvas");
        canvas.addComponent<ui::Canvas>();
        GameObject& o = world.createObject("Boton", &canvas);
        auto& rt = o.addComponent<ui::RectTransform>();
        // With the anchors and the pivot all at zero, min is the button's lowest corner and size
        // its full extent.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0.0f, 0.0f};
        rt.anchoredPosition = min;
        rt.sizeDelta = size;
        o.addComponent<ui::Image>();
        auto& b = o.addComponent<ui::Button>();
        b.onClick.addListener([this] { ++clicks; });
        return b;
    }

    Screen screen;
    Input input;
    ScriptedInput pointer{input};
    Canvas2D canvas2d;
    PhysicsWorld physics;
    PointerDispatch dispatch;
    World world{WallClock::Mode::Manual};
    ui::UiSystem ui{world};
    GameObject* ball = nullptr;
    std::vector<std::string> log;
    int clicks = 0;
};

TEST_F(PointerDispatchTest, APressOnAColliderIsDownOnceHeldEveryFrameAndUpWherever) {
    struct Step {
        const char* what;
        std::string events;
    };
    // Steps named hold or idle send no event. Moving off the ball keeps it held, and the release
    // frame gives up alone, without one more held.
    const std::vector<Step> steps = {
        {"press on the ball", "down"},
        {"hold still", "held"},
        {"hold still", "held"},
        {"drag away", "held"},
        {"hold still, away", "held"},
        {"release away", "up"},
        {"idle", ""},
    };
    for (const Step& step : steps) {
        std::string w = step.what;
        if (w == "press on the ball") pointer.press(kCentre);
        if (w == "drag away") pointer.move(kCorner);
        if (w == "release away") pointer.release();
        EXPECT_EQ(frame(), step.events) << w;
    }
    EXPECT_EQ(input.touchCount(), 0) << "a press on a collider is no touch";
}

// Press and release both arrive before the frame, and neither is lost: the ball gets both hooks in
// order, and nothing is left for the next frame.
TEST_F(PointerDispatchTest, ATapWithinOneFrameIsDownThenUp) {
    pointer.press(kCentre);
    pointer.release();
    EXPECT_EQ(frame(), "down up");
    EXPECT_EQ(frame(), "");
}

TEST_F(PointerDispatchTest, ATriggerAroundTheBallDoesNotSwallowThePress) {
    GameObject& area = world.createObject("AreaHoyo");
    auto& trigger = area.addComponent<BoxCollider>();
    trigger.isTrigger = true;
    // Six units wide around the same centre, so its near face is at z -3 and the ball's at -0.5. A
    // ray from the camera at -10 meets the trigger first and has to pass through it.
    trigger.size = glm::vec3(6.0f);
    pointer.press(kCentre);
    EXPECT_EQ(frame(), "down");
}

// A mouse press that hits nothing is turned into a touch with the usual phases, so code that reads
// touches also works with a mouse.
TEST_F(PointerDispatchTest, AMouseDragThatMissesEverythingIsATouch) {
    struct Step {
        const char* what;
        int touches;
        TouchPhase phase;
    };
    const std::vector<Step> steps = {
        {"press", 1, TouchPhase::Began},    {"move", 1, TouchPhase::Moved},   {"hold", 1, TouchPhase::Stationary},
        {"move", 1, TouchPhase::Moved},     {"release", 1, TouchPhase::Ended}, {"idle", 0, TouchPhase::Ended},
    };
    glm::vec2 at = kCorner;
    for (const Step& step : steps) {
        std::string w = step.what;
        if (w == "press") pointer.press(at);
        // Also moves the expected position, from (40, 40) to (55, 45) and then (70, 50), which the
        // check below compares with the touch.
        if (w == "move") pointer.move(at += glm::vec2(15, 5));
        if (w == "release") pointer.release();
        // Seen by the updates, as the orbit camera sees it.
        log.emplace_back();
        canvas2d.clear();
        // Run by hand instead of through frame(), which would clear the input before the touch
        // could be looked at.
        world.frame(1.0 / 60.0);
        ASSERT_EQ(input.touchCount(), step.touches) << w;
        if (step.touches) {
            EXPECT_EQ(input.getTouch(0).phase, step.phase) << w;
            EXPECT_EQ(input.getTouch(0).position, at) << w;
        }
        // The press began off the ball, so the ball must get no hook during the whole drag.
        EXPECT_EQ(log.back(), "") << w;
        input.clearFrameState();
    }
}

// A finger is already a touch, so the rule for a missed mouse press must not add another for it.
TEST_F(PointerDispatchTest, AFingerThatMissesIsItsOwnTouchAndNoSecondOne) {
    pointer.touchBegin(kCorner);
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    // The one touch is the script's own finger, not one made from the pointer.
    EXPECT_EQ(input.getTouch(0).fingerId, ScriptedInput::kFingerId);
    pointer.touchEnd();
    frame();
    // One more frame after the end, to see that no touch stays or comes back.
    frame();
    EXPECT_EQ(input.touchCount(), 0);
}

// A finger on the ball gives the same hooks as the mouse, and sliding off does not end the hold.
TEST_F(PointerDispatchTest, AFingerOnTheBallPressesIt) {
    pointer.touchBegin(kCentre);
    EXPECT_EQ(frame(), "down");
    pointer.touchMove(kCorner);
    EXPECT_EQ(frame(), "held");
    pointer.touchEnd();
    EXPECT_EQ(frame(), "up");
}

TEST_F(PointerDispatchTest, AButtonOverTheColliderTakesThePressAndClicksOnRelease) {
    // Covers the whole screen, so the ball lies under it. The empty results below show that the
    // press does not reach the ball.
    button({0, 0}, {1280, 720});
    pointer.press(kCentre);
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(clicks, 0) << "a button clicks on the release, not the press";
    pointer.release();
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(input.touchCount(), 0) << "a press taken by the UI is no touch either";
}

TEST_F(PointerDispatchTest, AButtonReleasedElsewhereDoesNotClick) {
    // Spans 600 to 680 by 320 to 400: the press at (640, 360) is inside and the release at (40,
    // 40) is not.
    button({600, 320}, {80, 80});
    pointer.press(kCentre);
    frame();
    pointer.move(kCorner);
    frame();
    pointer.release();
    // The ball under the button gets no up either, as it never had the press.
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerDispatchTest, ANonInteractableButtonStillTakesThePressButDoesNotClick) {
    // Not interactable stops the click but not the hit, so a locked button still shields the ball
    // behind it.
    button({0, 0}, {1280, 720}).interactable = false;
    pointer.press(kCentre);
    EXPECT_EQ(frame(), "");
    pointer.release();
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerDispatchTest, AnObjectDestroyedWhileHeldGetsNothingMore) {
    pointer.press(kCentre);
    EXPECT_EQ(frame(), "down");
    // The ball goes while the dispatch still has it as the pressed object. The release that
    // follows must not call into it.
    world.destroy(*ball);
    frame();
    pointer.release();
    frame();
    // This is the entry of the release frame, where an up would otherwise be.
    EXPECT_EQ(log.back(), "");
}

}  // namespace
}  // namespace hoyo::test

/*
 * Steps an Input object through frames by hand: events go in, the queries are read, then
 * clearFrameState() ends the frame. What belongs to one frame, such as a key going down, the axis
 * sums and a touch's phase, changes at that call, while held keys and the pointer position stay.
 * The tables hold one row per frame on the same Input, so each row depends on those before it and
 * their order matters.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Input.h"

namespace hoyo::test {
namespace {

TEST(InputState, AKeyIsDownForExactlyTheFrameItWasPressed) {
    Input input;
    struct Frame {
        bool press, release, held, down;
    };
    const std::vector<Frame> frames = {
        {true, false, true, true},     // pressed
        {false, false, true, false},   // held
        {true, false, true, false},    // a repeat while held is no new press
        {false, true, false, false},   // released
        {false, false, false, false},  // idle
        {true, true, false, true},     // pressed and released within one frame: still seen once
        {false, false, false, false},
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // The press goes in before the release, so a row with both ends up not held but still
        // reports the key as down for that frame.
        if (frames[i].press) input.pressKey("back");
        if (frames[i].release) input.releaseKey("back");
        EXPECT_EQ(input.getKey("back"), frames[i].held) << "frame " << i;
        EXPECT_EQ(input.getKeyDown("back"), frames[i].down) << "frame " << i;
        input.clearFrameState();
    }
}

TEST(InputState, PointerAxesSumTheFramesMovementAndResetAfterIt) {
    Input input;
    // Sets the point from which the movement below is measured.
    input.warpMouse({100, 100});
    EXPECT_EQ(input.getAxis("Mouse X"), 0.0f) << "a warp is not movement";
    input.setMousePosition({110, 95});
    input.setMousePosition({130, 90});
    // Two moves in one frame add up: 10 + 20 = 30 across and -5 - 5 = -10 in y.
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 30 * Input::kAxisPerPixel);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse Y"), -10 * Input::kAxisPerPixel);
    EXPECT_EQ(input.mousePosition(), glm::vec2(130, 90));
    input.clearFrameState();
    EXPECT_EQ(input.getAxis("Mouse X"), 0.0f);
    EXPECT_EQ(input.getAxis("Mouse Y"), 0.0f);
    // Ending the frame clears the movement but not where the pointer is.
    EXPECT_EQ(input.mousePosition(), glm::vec2(130, 90));
}

TEST(InputState, ScrollNotchesAddUpWithinAFrame) {
    Input input;
    input.addScroll(1.0f);
    input.addScroll(2.0f);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse ScrollWheel"), 3 * Input::kAxisPerNotch);
    input.clearFrameState();
    EXPECT_EQ(input.getAxis("Mouse ScrollWheel"), 0.0f);
    input.addScroll(-1.0f);
    // The new frame gives -1 and not 3 - 1 = 2, so the earlier notches are gone.
    EXPECT_FLOAT_EQ(input.getAxis("Mouse ScrollWheel"), -Input::kAxisPerNotch);
    EXPECT_EQ(input.getAxis("Horizontal"), 0.0f);
}

// Hold and Idle both send no event; they differ in whether a finger is still on the screen.
enum class Act { Begin, Move, Hold, End, Idle };

// One frame of the drag: the event sent, then what the touch must report. The delta is measured
// from the position in the frame before.
struct DragFrame {
    Act act;
    glm::vec2 to;
    int count;  // touches on screen
    TouchPhase phase;
    glm::vec2 delta;
};

// A finger that reports the same place again is Stationary, not Moved. Lifting at (125, 80) after
// (120, 80) still carries the last step of (5, 0). The ended touch counts in its own frame and is
// gone in the next.
TEST(InputState, TouchPhasesOverADrag) {
    const std::vector<DragFrame> drag = {
        {Act::Begin, {100, 100}, 1, TouchPhase::Began, {0, 0}},
        {Act::Move, {120, 100}, 1, TouchPhase::Moved, {20, 0}},
        {Act::Hold, {}, 1, TouchPhase::Stationary, {0, 0}},
        {Act::Move, {120, 100}, 1, TouchPhase::Stationary, {0, 0}},  // reported but not moved
        {Act::Move, {120, 80}, 1, TouchPhase::Moved, {0, -20}},
        {Act::End, {125, 80}, 1, TouchPhase::Ended, {5, 0}},
        {Act::Idle, {}, 0, TouchPhase::Ended, {0, 0}},
    };
    Input input;
    for (std::size_t i = 0; i < drag.size(); ++i) {
        const DragFrame& f = drag[i];
        if (f.act == Act::Begin) input.beginTouch(0, f.to);
        if (f.act == Act::Move) input.moveTouch(0, f.to);
        if (f.act == Act::End) input.endTouch(0, f.to);
        // Fatal on a mismatch, because the checks below read touch 0, which has to exist.
        ASSERT_EQ(input.touchCount(), f.count) << "frame " << i;
        if (f.count) {
            EXPECT_EQ(input.getTouch(0).phase, f.phase) << "frame " << i;
            EXPECT_EQ(input.getTouch(0).deltaPosition, f.delta) << "frame " << i;
        }
        input.clearFrameState();
    }
}

// The end is held back by a frame. Code that looks once per frame sees Began first and Ended next,
// and the touch goes away only after that.
TEST(InputState, ATapWithinOneFrameStillBeginsAndEnds) {
    Input input;
    input.beginTouch(0, {50, 50});
    input.endTouch(0, {50, 50});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
    input.clearFrameState();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
    input.clearFrameState();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(InputState, TwoFingersKeepTheirOwnPhases) {
    Input input;
    input.beginTouch(0, {10, 10});
    // Puts finger 0's first frame behind it, so that its move reads as Moved while finger 1 is
    // just beginning.
    input.clearFrameState();
    input.beginTouch(1, {500, 500});
    input.moveTouch(0, {20, 10});
    ASSERT_EQ(input.touchCount(), 2);
    // findTouch() looks up by finger id, whereas getTouch() takes a place in the list. Once finger
    // 0 has gone, place 0 holds finger 1.
    EXPECT_EQ(input.findTouch(0)->phase, TouchPhase::Moved);
    EXPECT_EQ(input.findTouch(1)->phase, TouchPhase::Began);
    input.clearFrameState();
    input.endTouch(0, {20, 10});
    input.clearFrameState();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).fingerId, 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Stationary);
}

TEST(InputState, ReleasingEverythingLetsGoOfKeysButtonsAndFingers) {
    Input input;
    input.pressKey("a");
    input.setMouseButton(0, true);
    input.beginTouch(3, {1, 1});
    // Ends the frame of the presses, so what follows is the release of things already held.
    input.clearFrameState();
    input.releaseAll();
    EXPECT_FALSE(input.getKey("a"));
    EXPECT_FALSE(input.getMouseButton(0));
    // Letting go of everything is reported like an ordinary release, so code waiting for the
    // button's up or the touch's end still gets it.
    EXPECT_TRUE(input.getMouseButtonUp(0));
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
}

}  // namespace
}  // namespace hoyo::test

/*
 * Feeds hand-built SDL events straight to SdlInput::handle and reads the outcome from the Input it
 * writes to, so neither a window nor SDL's event queue takes part. Input gathers presses, axis
 * movement and touch phases until clearFrameState, which the tests call where a new frame would
 * begin. Leaving out such a call lets the results of earlier events mix with those of later ones.
 */
#include <gtest/gtest.h>

#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/input/SdlInput.h"

namespace hoyo::test {
namespace {

SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// A which of SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a finger; the default 0
// stands for a real mouse.
SDL_Event motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

SDL_Event button(Uint32 type, Uint8 b, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = b;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, with y growing downwards. The
// touchId only has to differ from SDL_MOUSE_TOUCHID, which marks touches made from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class SdlInputTest : public testing::Test {
protected:
    Screen screen;  // 1280x720
    Input input;
    // Built from input and screen, so it must stay declared after them: members are constructed in
    // this order and destroyed in reverse.
    SdlInput sdl{input, screen};
};

TEST_F(SdlInputTest, KeysByNameWithEscapeAndTheBackButtonAsBack) {
    sdl.handle(key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_TRUE(input.getKeyDown("back"));
    // Drops the press edge of Escape; otherwise the next check of "back" would pass even if
    // SDLK_AC_BACK did nothing.
    input.clearFrameState();
    sdl.handle(key(SDL_KEYUP, SDLK_ESCAPE));
    sdl.handle(key(SDL_KEYDOWN, SDLK_AC_BACK));
    EXPECT_TRUE(input.getKeyDown("back"));
    sdl.handle(key(SDL_KEYDOWN, SDLK_a));
    EXPECT_TRUE(input.getKeyDown("a"));
    input.clearFrameState();
    sdl.handle(key(SDL_KEYDOWN, SDLK_a, true));
    EXPECT_FALSE(input.getKeyDown("a")) << "auto-repeat is no new press";
    sdl.handle(key(SDL_KEYUP, SDLK_a));
    EXPECT_FALSE(input.getKey("a"));
    EXPECT_EQ(SdlInput::keyName(SDLK_SPACE), "space");
}

TEST_F(SdlInputTest, MouseYCountsFromTheBottom) {
    sdl.handle(motion(0, 0));
    EXPECT_EQ(input.mousePosition(), glm::vec2(0, 719));
    // Clears the movement gathered so far, so that the axis below holds the second motion alone.
    input.clearFrameState();
    sdl.handle(motion(1279, 719));
    EXPECT_EQ(input.mousePosition(), glm::vec2(1279, 0));
    // The pointer went from 719 to 0, a change of -719 pixels, which kAxisPerPixel scales.
    EXPECT_FLOAT_EQ(input.getAxis("Mouse Y"), -719 * Input::kAxisPerPixel) << "moving down the window is negative";
}

TEST_F(SdlInputTest, ButtonsMapLeftRightMiddleAndCarryTheirPosition) {
    sdl.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 20));
    EXPECT_TRUE(input.getMouseButtonDown(0));
    // 720 - 1 - 20 = 699. No motion event came first, so the press itself has to move the pointer.
    EXPECT_EQ(input.mousePosition(), glm::vec2(640, 699));
    // SDL numbers the middle button 2 and the right one 3, while Input has right as 1 and middle
    // as 2, so subtracting one is not enough.
    sdl.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 640, 20));
    sdl.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 640, 20));
    EXPECT_TRUE(input.getMouseButton(1));
    EXPECT_TRUE(input.getMouseButton(2));
    sdl.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 640, 20));
    EXPECT_TRUE(input.getMouseButtonUp(0));
    EXPECT_FALSE(input.getMouseButton(0));
}

TEST_F(SdlInputTest, WheelNotchesHonourAFlippedWheel) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2;
    e.wheel.preciseY = 2.0f;
    sdl.handle(e);
    // The flipped event counts as -0.5, giving 2.0 - 0.5 = 1.5. Its whole-number y is still 2, so
    // reading that field instead would give 2 - 2 = 0.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    e.wheel.preciseY = 0.5f;
    sdl.handle(e);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse ScrollWheel"), 1.5f * Input::kAxisPerNotch);
}

TEST_F(SdlInputTest, TheFirstFingerIsATouchAndThePointer) {
    sdl.handle(finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f));
    // SDL's own mouse copy of the finger must not move or press anything a second time.
    sdl.handle(motion(10, 10, SDL_TOUCH_MOUSEID));
    sdl.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID));
    ASSERT_EQ(input.touchCount(), 1);
    // SDL's finger id 9001 is replaced by a small one counted from 0; the second finger, 42,
    // becomes 1 below.
    EXPECT_EQ(input.getTouch(0).fingerId, 0);
    // 0.5 * 1280 = 640 and 720 - 0.25 * 720 = 540. Unlike a mouse row, a fraction has no 1
    // subtracted.
    EXPECT_EQ(input.getTouch(0).position, glm::vec2(640, 540));
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input.getMouseButtonDown(0));
    EXPECT_EQ(input.mousePosition(), glm::vec2(640, 540));
    EXPECT_EQ(input.getAxis("Mouse X"), 0.0f) << "a finger landing is not pointer movement";
    input.clearFrameState();

    sdl.handle(finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f));  // a second finger: a touch only
    // Moves right by exactly 64 of 1280 pixels. If the second finger, at x 128, also drove the
    // pointer, the axis would differ.
    sdl.handle(finger(SDL_FINGERMOTION, 9001, 0.5f + 64.0f / 1280.0f, 0.25f));
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 64 * Input::kAxisPerPixel);
    EXPECT_EQ(input.findTouch(0)->phase, TouchPhase::Moved);
    EXPECT_EQ(input.findTouch(1)->phase, TouchPhase::Began);
    input.clearFrameState();

    sdl.handle(finger(SDL_FINGERUP, 9001, 0.55f, 0.25f));
    EXPECT_TRUE(input.getMouseButtonUp(0));
    EXPECT_EQ(input.findTouch(0)->phase, TouchPhase::Ended);
    // This finger had no event since the last clearFrameState, so it has gone from Began to
    // Stationary.
    EXPECT_EQ(input.findTouch(1)->phase, TouchPhase::Stationary);
}

TEST_F(SdlInputTest, TouchesThatSdlMadeFromTheMouseAreIgnored) {
    SDL_Event e = finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    e.tfinger.touchId = SDL_MOUSE_TOUCHID;
    sdl.handle(e);
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(SdlInputTest, LosingTheFocusReleasesWhatWasHeld) {
    sdl.handle(key(SDL_KEYDOWN, SDLK_LEFT));
    sdl.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5));
    sdl.handle(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    input.clearFrameState();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    sdl.handle(e);
    EXPECT_FALSE(input.getKey("left"));
    EXPECT_FALSE(input.getMouseButton(0));
    // The touch stays listed as Ended for the rest of this frame, so that readers see it finish;
    // the next clearFrameState removes it.
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
    // The finger's later lift, if it ever comes, is for a finger we no longer track.
    sdl.handle(finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
    input.clearFrameState();
    EXPECT_EQ(input.touchCount(), 0);
}

}  // namespace
}  // namespace hoyo::test

/*
 * Translates SDL events into calls on the shared Input. handle() sorts each event by type, and the
 * on... methods drop what SDL has synthesised from the other device, convert positions to game
 * pixels and write the result. fingers_ maps SDL's finger ids to small indices, and pointerFinger_
 * names the one finger that also acts as mouse button 0. Both change together with the touches in
 * Input, so a finger unknown to fingers_ is ignored until it goes down again.
 */
#include "platform/input/SdlInput.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/render/Window.h"

namespace hoyo {
namespace {

int gameButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

// The handler captures this, so the object cannot be copied, and the window must outlive it
// because the destructor unregisters there.
SdlInput::SdlInput(Input& input, Window& window) : input_(input), screen_(window.screen()), window_(&window) {
    handler_ = window.addEventHandler([this](const SDL_Event& event) { handle(event); });
}

SdlInput::SdlInput(Input& input, const Screen& screen) : input_(input), screen_(screen) {}

SdlInput::~SdlInput() {
    if (window_) window_->removeEventHandler(handler_);
}

std::string SdlInput::keyName(SDL_Keycode key) {
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) return "back";
    std::string name = SDL_GetKeyName(key);
    // std::tolower needs a value in the range of unsigned char; a plain negative char would be
    // undefined behaviour.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

void SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: onKey(event.key); break;
        case SDL_MOUSEMOTION: onMouseMotion(event.motion); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: onMouseButton(event.button); break;
        case SDL_MOUSEWHEEL: onWheel(event.wheel); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: onFinger(event.tfinger); break;
        case SDL_WINDOWEVENT:
            // Releases that happen while another window has the focus never reach us.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll();
            break;
        default: break;
    }
}

void SdlInput::onKey(const SDL_KeyboardEvent& e) {
    // SDL repeats key-down events while a key is held; only the first one is a press.
    if (e.repeat) return;
    std::string name = keyName(e.keysym.sym);
    if (name.empty()) return;
    if (e.type == SDL_KEYDOWN)
        input_.pressKey(name);
    else
        input_.releaseKey(name);
}

void SdlInput::onMouseMotion(const SDL_MouseMotionEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    input_.setMousePosition(fromWindow(e.windowID, e.x, e.y));
}

void SdlInput::onMouseButton(const SDL_MouseButtonEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    int button = gameButton(e.button);
    if (button < 0) return;
    input_.setMousePosition(fromWindow(e.windowID, e.x, e.y));
    input_.setMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
}

void SdlInput::onWheel(const SDL_MouseWheelEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    float notches = e.preciseY;
    // A flipped wheel reports the opposite sign, so it is turned back to keep one scroll
    // direction.
    if (e.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    input_.addScroll(notches);
}

void SdlInput::onFinger(const SDL_TouchFingerEvent& e) {
    if (e.touchId == SDL_MOUSE_TOUCHID) return;
    glm::vec2 position = fromFinger(e.x, e.y);
    if (e.type == SDL_FINGERDOWN) {
        onFingerDown(e.fingerId, position);
        return;
    }
    auto it = fingers_.find(e.fingerId);
    if (it == fingers_.end()) return;  // went down before we listened
    if (e.type == SDL_FINGERUP) {
        onFingerUp(e.fingerId, position);
        return;
    }
    input_.moveTouch(it->second, position);
    if (pointerFinger_ == e.fingerId) input_.setMousePosition(position);
}

void SdlInput::onFingerDown(SDL_FingerID id, glm::vec2 position) {
    if (fingers_.count(id)) return;
    int index = freeFingerIndex();
    fingers_[id] = index;
    input_.beginTouch(index, position);
    // A second finger is a touch only. When the pointer finger lifts, a finger still down does not
    // take over; the next one to go down does.
    if (pointerFinger_) return;
    pointerFinger_ = id;
    input_.warpMouse(position);
    input_.setMouseButton(0, true);
}

void SdlInput::onFingerUp(SDL_FingerID id, glm::vec2 position) {
    // at() throws for an unknown id; onFinger() has already checked that this one is in the map.
    input_.endTouch(fingers_.at(id), position);
    fingers_.erase(id);
    if (pointerFinger_ != id) return;
    pointerFinger_.reset();
    input_.setMousePosition(position);
    input_.setMouseButton(0, false);
}

// Forgetting the fingers as well means that their later motion and up events find no entry and do
// nothing.
void SdlInput::releaseAll() {
    input_.releaseAll();
    fingers_.clear();
    pointerFinger_.reset();
}

// The lowest index neither held by a finger nor still shown as ended in this frame.
int SdlInput::freeFingerIndex() const {
    for (int index = 0;; ++index) {
        // With indices 0 and 2 taken this gives 1, so indices stay small however large SDL's ids
        // are.
        bool taken = input_.findTouch(index) != nullptr;
        for (const auto& [sdlId, used] : fingers_) taken = taken || used == index;
        if (!taken) return index;
    }
}

glm::vec2 SdlInput::fromWindow(Uint32 windowId, int x, int y) const {
    float scaleX = 1.0f, scaleY = 1.0f;
    int w = 0, h = 0;
    // An unknown window leaves the size at 0 and the scale at 1, which also avoids a division by
    // zero.
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
    if (w > 0 && h > 0) {
        scaleX = static_cast<float>(screen_.width) / static_cast<float>(w);
        scaleY = static_cast<float>(screen_.height) / static_cast<float>(h);
    }
    // In a 400x300 window with an 800x600 drawable both scales are 2, so point (100, 0) becomes
    // (200, 599), the top row.
    return {static_cast<float>(x) * scaleX, static_cast<float>(screen_.height) - 1.0f - static_cast<float>(y) * scaleY};
}

glm::vec2 SdlInput::fromFinger(float x, float y) const {
    // SDL gives fingers as fractions of the window: (0.5, 0.25) on 800x600 becomes (400, 450).
    return {x * static_cast<float>(screen_.width), (1.0f - y) * static_cast<float>(screen_.height)};
}

}  // namespace hoyo

/*
 * Turns backend reports into state that stays readable for one frame. Presses, movement and scroll
 * gather until clearFrameState resets them, while held keys, buttons and the pointer position
 * carry over. Touches advance through their phases there too, with endNextFrame_ holding back the
 * end of a touch that has only just begun.
 */
#include "platform/engine/Input.h"

#include <algorithm>

namespace hoyo {

float Input::getAxis(const std::string& axis) const {
    if (axis == "Mouse X") return mouseDelta_.x * kAxisPerPixel;
    if (axis == "Mouse Y") return mouseDelta_.y * kAxisPerPixel;
    if (axis == "Mouse ScrollWheel") return scroll_ * kAxisPerNotch;
    return 0.0f;
}

const Touch* Input::findTouch(int fingerId) const {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

Touch* Input::activeTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && !endNextFrame_.count(fingerId)) return &t;
    return nullptr;
}

void Input::clearFrameState() {
    down_.clear();
    for (int i = 0; i < 3; ++i) buttonsDown_[i] = buttonsUp_[i] = false;
    mouseDelta_ = glm::vec2(0.0f);
    scroll_ = 0.0f;
    // Ended touches go before the loop below marks new ones, so a delayed end stays visible for a
    // frame.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) {
        t.deltaPosition = glm::vec2(0.0f);
        t.phase = endNextFrame_.count(t.fingerId) ? TouchPhase::Ended : TouchPhase::Stationary;
    }
    endNextFrame_.clear();
}

void Input::pressKey(const std::string& key) {
    // Key repeat reports no new press, because insert succeeds only for a key not yet held.
    if (held_.insert(key).second) down_.insert(key);
}

void Input::releaseKey(const std::string& key) { held_.erase(key); }

void Input::setMousePosition(glm::vec2 position) {
    // Adds up, so several moves in one frame count in full: 4 and then 6 pixels make 10, which
    // getAxis reads as 1.0.
    mouseDelta_ += position - mouse_;
    mouse_ = position;
}

void Input::setMouseButton(int button, bool down) {
    if (button < 0 || button >= 3 || buttons_[button] == down) return;
    buttons_[button] = down;
    (down ? buttonsDown_ : buttonsUp_)[button] = true;
}

void Input::beginTouch(int fingerId, glm::vec2 position) {
    // A reused finger id replaces its old touch and drops any delayed end, which would otherwise
    // end the new one.
    std::erase_if(touches_, [&](const Touch& t) { return t.fingerId == fingerId; });
    endNextFrame_.erase(fingerId);
    touches_.push_back(Touch{fingerId, position, glm::vec2(0.0f), TouchPhase::Began});
}

void Input::moveTouch(int fingerId, glm::vec2 position) {
    Touch* t = activeTouch(fingerId);
    if (!t || t->position == position) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    // Began is kept even if the finger moves in its first frame, so the landing is still seen.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::endTouch(int fingerId, glm::vec2 position) {
    Touch* t = activeTouch(fingerId);
    if (!t) return;
    moveTouch(fingerId, position);
    // A tap within one frame stays Began now, turns Ended at the next clearFrameState and is
    // removed at the one after.
    if (t->phase == TouchPhase::Began)
        endNextFrame_.insert(fingerId);
    else
        t->phase = TouchPhase::Ended;
}

void Input::releaseAll() {
    held_.clear();
    for (int i = 0; i < 3; ++i) setMouseButton(i, false);
    for (const Touch& t : std::vector<Touch>(touches_)) endTouch(t.fingerId, t.position);
}

}  // namespace hoyo

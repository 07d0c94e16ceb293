#include "platform/engine/Input.h"

namespace hoyo {

float Input::getAxis(const std::string& axis) const {
    if (axis == "Mouse X") return mouseDelta_.x;
    if (axis == "Mouse Y") return mouseDelta_.y;
    if (axis == "Mouse ScrollWheel") return scroll_;
    return 0.0f;
}

void Input::clearFrameState() {
    down_.clear();
    for (int i = 0; i < 3; ++i) buttonsDown_[i] = buttonsUp_[i] = false;
    mouseDelta_ = glm::vec2(0.0f);
    scroll_ = 0.0f;
}

void Input::pressKey(const std::string& key) {
    if (held_.insert(key).second) down_.insert(key);
}

void Input::releaseKey(const std::string& key) { held_.erase(key); }

void Input::setMousePosition(glm::vec2 position) {
    mouseDelta_ += position - mouse_;
    mouse_ = position;
}

void Input::setMouseButton(int button, bool down) {
    if (button < 0 || button >= 3 || buttons_[button] == down) return;
    buttons_[button] = down;
    (down ? buttonsDown_ : buttonsUp_)[button] = true;
}

}  // namespace hoyo

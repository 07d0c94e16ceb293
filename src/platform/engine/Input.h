#pragma once

#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace hoyo {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// The input state of the current frame, filled by an input backend (a window's events or
// a script) before the updates run. Screen positions are in pixels, origin bottom left.
class Input {
public:
    // Axis units: a pointer axis reads 0.1 per pixel moved, the wheel 0.1 per notch, so a
    // finger sliding 10 pixels turns a view as much as one wheel notch zooms it.
    static constexpr float kAxisPerPixel = 0.1f;
    static constexpr float kAxisPerNotch = 0.1f;

    // Keys by name ("back" is Escape and the platform's back button).
    bool getKey(const std::string& key) const { return held_.count(key) != 0; }
    bool getKeyDown(const std::string& key) const { return down_.count(key) != 0; }
    bool getMouseButton(int button) const { return button >= 0 && button < 3 && buttons_[button]; }
    bool getMouseButtonDown(int button) const { return button >= 0 && button < 3 && buttonsDown_[button]; }
    bool getMouseButtonUp(int button) const { return button >= 0 && button < 3 && buttonsUp_[button]; }
    glm::vec2 mousePosition() const { return mouse_; }
    // "Mouse X", "Mouse Y" (pointer movement this frame) and "Mouse ScrollWheel".
    float getAxis(const std::string& axis) const;
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& getTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* findTouch(int fingerId) const;

    // Backend side: report what happened, and clear the per-frame state after each frame.
    // Clearing also moves the touches on: ended ones go, the others become stationary.
    void clearFrameState();
    void pressKey(const std::string& key);
    void releaseKey(const std::string& key);
    void setMousePosition(glm::vec2 position);
    // Puts the pointer somewhere without counting it as movement (a finger landing).
    void warpMouse(glm::vec2 position) { mouse_ = position; }
    void setMouseButton(int button, bool down);
    // Wheel notches; positive turns away from the user.
    void addScroll(float notches) { scroll_ += notches; }
    void setTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
    // A finger that lands, moves and lifts. A touch that begins and ends within one frame
    // still reports Began in that frame and Ended in the next, so no tap is lost.
    void beginTouch(int fingerId, glm::vec2 position);
    void moveTouch(int fingerId, glm::vec2 position);
    void endTouch(int fingerId, glm::vec2 position);
    // Lets go of every key, button and finger (the window lost the focus).
    void releaseAll();

private:
    Touch* activeTouch(int fingerId);

    std::set<std::string> held_, down_;
    bool buttons_[3] = {}, buttonsDown_[3] = {}, buttonsUp_[3] = {};
    glm::vec2 mouse_{0.0f}, mouseDelta_{0.0f};
    float scroll_ = 0.0f;
    std::vector<Touch> touches_;
    std::set<int> endNextFrame_;
};

}  // namespace hoyo

#pragma once

#include <glm/glm.hpp>

namespace hoyo {

class Input;

// The input backend of headless runs: a script's pointer, finger and wheel, written into
// the same Input state a window would fill. Like a phone, the script's finger also drives
// the pointer, so presses on the ball work the same with either.
class ScriptedInput {
public:
    static constexpr int kFingerId = 0;

    explicit ScriptedInput(Input& input) : input_(input) {}

    Input& input() const { return input_; }
    void press(glm::vec2 position);
    void move(glm::vec2 position);
    void release();
    // False (nothing changes) for a begin while the finger is down, or a move or end
    // while it is up.
    bool touchBegin(glm::vec2 position);
    bool touchMove(glm::vec2 position);
    bool touchEnd();
    bool touching() const { return touching_; }
    void scroll(float notches);

private:
    Input& input_;
    bool touching_ = false;
};

}  // namespace hoyo

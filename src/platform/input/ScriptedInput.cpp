/*
 * Writes a script's pointer, finger and wheel into the shared Input. A finger is written twice, as
 * touch kFingerId and as mouse button 0, and touching_ refuses calls out of order.
 */
#include "platform/input/ScriptedInput.h"

#include "platform/engine/Input.h"

namespace hoyo {

void ScriptedInput::press(glm::vec2 position) {
    input_.setMousePosition(position);
    input_.setMouseButton(0, true);
}

void ScriptedInput::move(glm::vec2 position) { input_.setMousePosition(position); }

void ScriptedInput::release() { input_.setMouseButton(0, false); }

bool ScriptedInput::touchBegin(glm::vec2 position) {
    if (touching_) return false;
    touching_ = true;
    input_.beginTouch(kFingerId, position);
    input_.warpMouse(position);
    input_.setMouseButton(0, true);
    return true;
}

bool ScriptedInput::touchMove(glm::vec2 position) {
    if (!touching_) return false;
    input_.moveTouch(kFingerId, position);
    input_.setMousePosition(position);
    return true;
}

bool ScriptedInput::touchEnd() {
    if (!touching_) return false;
    touching_ = false;
    // The script gives no position for the end, so the touch ends where the pointer is, which
    // touchBegin() and touchMove() keep on the finger.
    input_.endTouch(kFingerId, input_.mousePosition());
    input_.setMouseButton(0, false);
    return true;
}

void ScriptedInput::scroll(float notches) { input_.addScroll(notches); }

}  // namespace hoyo

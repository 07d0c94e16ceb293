/*
 * Drives the rig forward at moveSpeed on each fixed step, then switches view on a key press. The
 * views place the rig in the world and the camera relative to it.
 */
#include "game/CameraMove.h"

#include "platform/engine/Input.h"
#include "platform/engine/World.h"

namespace hoyo {

void CameraMove::start() {
    if (!mainCamera) return;
    mainCamera->transform().setLocalPosition(glm::vec3(0.0f));
    mainCamera->transform().setLocalEulerAngles({18.0f, 180.0f, 0.0f});
}

void CameraMove::fixedUpdate() {
    MoveObj();
    const Input* input = world().service<Input>();
    if (input && input->getKeyDown("a")) ChangeView01();
    if (input && input->getKeyDown("s")) ChangeView02();
}

void CameraMove::MoveObj() {
    glm::vec3 p = transform().position();
    transform().setPosition(p + transform().forward() * (world().time().smoothDeltaTime() * moveSpeed));
}

// The rig is moved even without a camera. moveSpeed is left alone, so a speed set by the other
// view carries on.
void CameraMove::ChangeView01() {
    transform().setPosition({0.0f, 2.0f, 10.0f});
    if (!mainCamera) return;
    mainCamera->transform().setLocalPosition({-8.0f, 2.0f, 0.0f});
    mainCamera->transform().setLocalEulerAngles({14.0f, 90.0f, 0.0f});
}

void CameraMove::ChangeView02() {
    transform().setPosition({0.0f, 2.0f, 10.0f});
    if (mainCamera) {
        mainCamera->transform().setLocalPosition(glm::vec3(0.0f));
        mainCamera->transform().setLocalEulerAngles({19.0f, 180.0f, 0.0f});
    }
    // The camera is yawed 180 degrees from the rig, so a negative speed carries it the way it
    // faces.
    moveSpeed = -20.0f;
}

}  // namespace hoyo

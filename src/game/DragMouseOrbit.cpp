#include "game/DragMouseOrbit.h"

#include <algorithm>

#include "platform/engine/Input.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace hoyo {

float DragMouseOrbit::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::clamp(angle, min, max);
}

void DragMouseOrbit::start() {
    glm::vec3 angles = transform().eulerAngles();
    rotationYAxis = angles.y;
    rotationXAxis = angles.x;
    if (auto* body = getComponent<Rigidbody>()) body->freezeRotation = true;
}

void DragMouseOrbit::lateUpdate() {
    if (!target) return;
    if (const Input* input = world().service<Input>()) {
        if (input->touchCount() > 0 && input->getTouch(0).phase == TouchPhase::Moved) {
            velocityX += xSpeed * input->getAxis("Mouse X") * distance * 0.02f;
            velocityY += ySpeed * input->getAxis("Mouse Y") * 0.02f;
        }
    }
    rotationYAxis += velocityX;
    rotationXAxis = ClampAngle(rotationXAxis - velocityY, yMinLimit, yMaxLimit);
    place();
}

void DragMouseOrbit::place() {
    glm::quat rotation = Transform::fromEuler({rotationXAxis, rotationYAxis, 0.0f});
    float scroll = 0.0f;
    if (const Input* input = world().service<Input>()) scroll = input->getAxis("Mouse ScrollWheel");
    distance = std::clamp(distance - 5.0f * scroll, distanceMin, distanceMax);
    glm::vec3 targetPosition = target->transform().position();
    if (auto* physics = world().service<PhysicsWorld>()) {
        RaycastHit hit;
        if (physics->linecast(targetPosition, transform().position(), hit))
            distance -= glm::distance(targetPosition, hit.point);
    }
    transform().setRotation(rotation);
    transform().setPosition(rotation * glm::vec3(0.0f, 0.0f, -distance) + targetPosition);
    float dt = world().time().deltaTime();
    velocityX *= dt;
    velocityY *= dt;
}

void DragMouseOrbit::changePos(GameObject* desde, GameObject* hacia) {
    if (!desde || !hacia) return;
    transform().setLocalPosition(glm::vec3(0.0f));
    transform().lookAt(hacia->transform().position(), glm::vec3(0.0f, 1.0f, 0.0f));
    transform().setLocalPosition(desde->transform().position() - hacia->transform().position());
    glm::vec3 angles = transform().eulerAngles();
    rotationYAxis = angles.y;
    rotationXAxis = ClampAngle(angles.x, yMinLimit, yMaxLimit);
    if (target) place();
}

}  // namespace hoyo

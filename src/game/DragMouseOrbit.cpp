#include "game/DragMouseOrbit.h"

#include <algorithm>
#include <tuple>
#include <utility>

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

namespace {

// Our handling of what stands between the ball and the camera: look over it first, in
// steps of this many degrees up to the pitch limit, so a border wall never hides the ball.
constexpr float kLookOverStep = 4.0f;
// Where no pitch clears it, the camera comes in front of it, this far from the obstacle,
// but never nearer the ball than kNearest.
constexpr float kObstacleGap = 0.2f;
constexpr float kNearest = 0.6f;
// A re-aim from this close above the hole, horizontally, and the pitch it takes then.
constexpr float kOverTheHole = 0.3f;
constexpr float kIntoTheCup = 45.0f;

}  // namespace

void DragMouseOrbit::place() {
    float scroll = 0.0f;
    if (const Input* input = world().service<Input>()) scroll = input->getAxis("Mouse ScrollWheel");
    distance = std::clamp(distance - 5.0f * scroll, distanceMin, distanceMax);
    glm::vec3 targetPosition = target->transform().position();
    auto placement = [&](float pitch, float radius) {
        glm::quat rotation = Transform::fromEuler({pitch, rotationYAxis, 0.0f});
        return std::pair(rotation, rotation * glm::vec3(0.0f, 0.0f, -radius) + targetPosition);
    };
    auto [rotation, position] = placement(rotationXAxis, distance);
    if (auto* physics = world().service<PhysicsWorld>()) {
        RaycastHit hit;
        if (physics->linecast(targetPosition, position, hit)) {
            float nearestHit = glm::distance(targetPosition, hit.point);
            bool clear = false;
            for (float pitch = rotationXAxis + kLookOverStep; !clear && pitch < yMaxLimit + kLookOverStep;
                 pitch += kLookOverStep) {
                auto lifted = placement(std::min(pitch, yMaxLimit), distance);
                if (!physics->linecast(targetPosition, lifted.second, hit)) {
                    std::tie(rotation, position) = lifted;
                    clear = true;
                }
            }
            if (!clear)
                std::tie(rotation, position) = placement(rotationXAxis, std::max(kNearest, nearestHit - kObstacleGap));
        }
    }
    transform().setRotation(rotation);
    transform().setPosition(position);
    float dt = world().time().deltaTime();
    velocityX *= dt;
    velocityY *= dt;
}

void DragMouseOrbit::changePos(GameObject* desde, GameObject* hacia) {
    if (!desde || !hacia) return;
    transform().setLocalPosition(glm::vec3(0.0f));
    glm::vec3 toHole = hacia->transform().position() - transform().position();
    if (glm::length(glm::vec2(toHole.x, toHole.z)) < kOverTheHole) {
        // Straight over the hole (the ball is in it) the line gives no heading: keep the
        // heading and look down into the cup.
        rotationXAxis = ClampAngle(kIntoTheCup, yMinLimit, yMaxLimit);
        if (target) place();
        return;
    }
    transform().lookAt(hacia->transform().position(), glm::vec3(0.0f, 1.0f, 0.0f));
    transform().setLocalPosition(desde->transform().position() - hacia->transform().position());
    glm::vec3 angles = transform().eulerAngles();
    rotationYAxis = angles.y;
    rotationXAxis = ClampAngle(angles.x, yMinLimit, yMaxLimit);
    if (target) place();
}

}  // namespace hoyo

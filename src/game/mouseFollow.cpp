/*
 * Casts the pointer through the main camera onto the ball's height on each update and moves this
 * object there.
 */
#include "game/mouseFollow.h"

#include <cmath>

#include "platform/engine/Input.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"

namespace hoyo {

glm::vec3 mouseFollow::GetWorldZ() const {
    Camera* camera = Camera::main(world());
    const Input* input = world().service<Input>();
    // Returning the current position keeps x and z unchanged when there is nothing to project.
    if (!camera || !input || !bola) return transform().position();
    glm::vec2 pointer = input->mousePosition();
    Ray r = camera->screenPointToRay({pointer.x, pointer.y, camera->nearClipPlane});
    // The plane n.p + d = 0 with n straight up through the ball's centre.
    glm::vec3 n(0.0f, 1.0f, 0.0f);
    float d = -glm::dot(n, bola->transform().position());
    float denominator = glm::dot(r.direction, n);
    // A ray almost parallel to the plane gets t = 0, avoiding a division by nearly zero. With
    // origin height 10, ball height 1 and direction y -0.9, t is 10.
    float t = std::abs(denominator) < 1e-6f ? 0.0f : -(glm::dot(r.origin, n) + d) / denominator;
    return r.getPoint(t);
}

void mouseFollow::start() {
    if (!bola) return;
    glm::vec3 p = transform().position();
    transform().setPosition({p.x, bola->transform().position().y, p.z});
}

void mouseFollow::update() {
    if (!bola) return;
    glm::vec3 p = GetWorldZ();
    transform().setPosition({p.x, bola->transform().position().y, p.z});
}

}  // namespace hoyo

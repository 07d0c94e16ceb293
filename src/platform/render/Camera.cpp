/*
 * Converts between world space, camera space and screen pixels. The matrices serve GL and flip z,
 * while the point functions work directly in the camera's own +z forward space from the same field
 * of view and aspect. worldToScreenPoint() undoes screenToWorldPoint(), on which
 * screenPointToRay() is built. Sizes come from the Screen service, or 1280 by 720 without one.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/World.h"

namespace hoyo {
namespace {

glm::vec2 screenSize(World& world) {
    Screen* s = world.service<Screen>();
    return s ? glm::vec2(s->width, s->height) : glm::vec2(1280, 720);
}

}  // namespace

Camera* Camera::main(World& world) {
    Camera* fallback = nullptr;
    for (Camera* c : world.findObjectsOfType<Camera>()) {
        if (!c->enabled()) continue;
        if (c->gameObject().compareTag("MainCamera")) return c;
        // Only remembered, since a tagged camera may still follow in the list.
        if (!fallback) fallback = c;
    }
    return fallback;
}

float Camera::aspect() const {
    glm::vec2 s = screenSize(world());
    return s.y > 0 ? s.x / s.y : 1.0f;
}

glm::mat4 Camera::viewMatrix() const {
    // Our camera looks along +z with +x to the right (a left-handed view); GL looks along -z
    // with +x to the right, so only z flips. The mirror turns outward faces clockwise.
    glm::mat4 world = glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return flip * glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& p) const {
    glm::vec2 s = screenSize(world());
    // Maps pixels to -1..1 across the screen: at a width of 1280, x = 960 gives 0.5.
    float ndcX = 2.0f * p.x / s.x - 1.0f;
    float ndcY = 2.0f * p.y / s.y - 1.0f;
    float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Camera space: +z forward, +x right, +y up.
    glm::vec3 local(ndcX * t * aspect() * p.z, ndcY * t * p.z, p.z);
    return transform().position() + transform().rotation() * local;
}

Ray Camera::screenPointToRay(const glm::vec3& p) const {
    glm::vec3 nearPoint = screenToWorldPoint({p.x, p.y, nearClipPlane});
    // Both points lie on one line through the camera, so one unit of extra depth is enough to give
    // the direction.
    glm::vec3 farPoint = screenToWorldPoint({p.x, p.y, nearClipPlane + 1.0f});
    return Ray{nearPoint, glm::normalize(farPoint - nearPoint)};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& w) const {
    glm::vec2 s = screenSize(world());
    glm::vec3 local = glm::inverse(transform().rotation()) * (w - transform().position());
    float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point level with the camera has no projection and would divide by about zero. Points
    // behind it pass, mirrored and with a negative z.
    if (std::abs(local.z) < 1e-9f) return {0.0f, 0.0f, 0.0f};
    float ndcX = local.x / (local.z * t * aspect());
    float ndcY = local.y / (local.z * t);
    return {(ndcX + 1.0f) * 0.5f * s.x, (ndcY + 1.0f) * 0.5f * s.y, local.z};
}

float Camera::pixelsTall(float size, float distance) const {
    float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    // At 60 degrees and 720 pixels, a size of 1 at distance 10 gives 720 / (2 * 0.577 * 10), about
    // 62 pixels.
    return size * screenSize(world()).y / (2.0f * t * std::max(distance, 1e-6f));
}

}  // namespace hoyo

/*
 * Keeps an object's placement relative to its parent and derives world values from it. Nothing is
 * cached: a world getter climbs the parent chain on each call, and a world setter converts its
 * argument into the parent's space and goes through the local setter. The local setters bump the
 * change counter, so a new write path must go through them or call touched() itself.
 */
#include "platform/engine/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"

namespace hoyo {
namespace {

float wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // Adding 360 to a tiny negative such as -0.000001 rounds to exactly 360 in a float, so this
    // brings it back to 0 and keeps the result below 360.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    touched();
}

void Transform::setLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    touched();
}

void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    touched();
}

glm::vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::setPosition(const glm::vec3& position) {
    Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(position) : position);
}

// With parent rotation P the local rotation becomes inverse(P) * q, so rotation() gives P *
// inverse(P) * q = q again.
void Transform::setRotation(const glm::quat& q) {
    Transform* p = parent();
    setLocalRotation(p ? glm::inverse(p->rotation()) * q : q);
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& upHint) {
    glm::vec3 f = target - position();
    // A target at the object's own position gives no direction to normalize, so the rotation stays
    // as it is.
    if (glm::dot(f, f) < 1e-12f) return;
    f = glm::normalize(f);
    // The order of the cross product fixes the handedness: up (0,1,0) with f (0,0,1) gives right
    // (1,0,0).
    glm::vec3 r = glm::cross(upHint, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Looking straight along the hint: any right axis will do; keep the current one.
        r = right();
        r -= f * glm::dot(r, f);
        if (glm::dot(r, r) < 1e-12f) r = glm::vec3(1, 0, 0);
    }
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    setRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
    Transform* p = parent();
    return p ? p->localToWorldMatrix() * localMatrix() : localMatrix();
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

// Summing up the chain lets a write to an ancestor show here without visiting its descendants.
std::uint64_t Transform::changeCount() const {
    Transform* p = parent();
    return changes_ + (p ? p->changeCount() : 0);
}

glm::quat Transform::fromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::toEuler(const glm::quat& q) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float r12 = m[2][1];
    float x = std::asin(glm::clamp(-r12, -1.0f, 1.0f));
    float y, z;
    if (std::abs(r12) < 0.9999995f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // At a pitch of 90 or -90 degrees yaw and roll turn about the same axis, so roll is set to
        // 0 and yaw takes the whole turn: (90, 30, 10) reads back as about (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

}  // namespace hoyo

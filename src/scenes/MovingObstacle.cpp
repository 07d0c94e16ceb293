#include "scenes/MovingObstacle.h"

#include <cmath>

#include "courses/MoverMotion.h"
#include "game/GameNames.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace hoyo {
namespace {

// How close the ball's surface may be to a part of the mover and count as touching it.
constexpr float kContact = 0.02f;

// The nearest point of the object's box collider to p, in world space.
glm::vec3 nearestOnBox(const BoxCollider& box, glm::vec3 p) {
    const Transform& t = box.transform();
    glm::quat r = t.rotation();
    glm::vec3 local = glm::inverse(r) * (p - t.position()) - box.center;
    glm::vec3 half = box.size * 0.5f;
    return t.position() + r * (glm::clamp(local, -half, half) + box.center);
}

void nearestOn(const GameObject& object, glm::vec3 p, glm::vec3& best, float& distance) {
    for (BoxCollider* box : object.getComponents<BoxCollider>()) {
        glm::vec3 q = nearestOnBox(*box, p);
        float d = glm::distance(q, p);
        if (d < distance) {
            distance = d;
            best = q;
        }
    }
    for (const GameObject* child : object.children()) nearestOn(*child, p, best, distance);
}

}  // namespace

void MovingObstacle::pose(double seconds) {
    MoverMotion::Pose p = MoverMotion::poseAt(mover, base, seconds);
    transform().setPosition(p.position);
    transform().setRotation(p.rotation);
}

void MovingObstacle::fixedUpdate() {
    pose(world().time().fixedTime() - startTime);

    if (!ball_)
        if (GameObject* ball = world().findWithTag(names::kTagPlayer)) ball_ = ball->getComponent<Rigidbody>();
    Rigidbody* body = ball_.get();
    if (!body || body->isKinematic) return;
    glm::vec3 at = body->transform().position(), nearest(0.0f);
    float distance = 1e9f;
    nearestOn(gameObject(), at, nearest, distance);
    if (distance > ballRadius + kContact) {
        touching_ = 0.0;
        return;
    }
    touching_ += Time::fixedDeltaTime;
    if (touching_ < kStuckSeconds) return;
    touching_ = 0.0;
    // Away from the part it touches, along the ground; from on top, away from the body's
    // centre; right on the centre, to the mover's right.
    auto flat = [](glm::vec3 v) { return glm::vec3(v.x, 0.0f, v.z); };
    glm::vec3 away = flat(at - nearest);
    if (glm::length(away) < 1e-3f) away = flat(at - transform().position());
    if (glm::length(away) < 1e-3f) away = flat(transform().right());
    if (glm::length(away) < 1e-3f) away = glm::vec3(1, 0, 0);
    body->addForce(glm::normalize(away) * kPushOff * body->mass, ForceMode::Impulse);
}

}  // namespace hoyo

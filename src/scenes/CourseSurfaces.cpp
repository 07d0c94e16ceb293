#include "scenes/CourseSurfaces.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "courses/CourseGeometry.h"
#include "game/GameNames.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"

namespace hoyo {
namespace {

// Below this speed a patch leaves the ball alone, so it comes to rest (and sleeps) as it
// does on the green.
constexpr float kSlowest = 0.02f;
// How far above the floor the ball's lowest point may be and still feel the surface.
constexpr float kTouching = 0.04f;

}  // namespace

CourseSurfaces::Feel CourseSurfaces::feelOf(CourseSurface::Type type) {
    // Measured with a full shot through the game (docs/courses.md gives the figures).
    switch (type) {
        case CourseSurface::Type::Sand: return {5.6f, 1.5f};
        case CourseSurface::Type::Rough: return {1.7f, 0.45f};
        case CourseSurface::Type::Ice: return {-0.62f, 0.0f};
    }
    return {0.0f, 0.0f};
}

void CourseSurfaces::fixedUpdate() {
    if (!ball_)
        if (GameObject* ball = world().findWithTag(names::kTagPlayer)) ball_ = ball->getComponent<Rigidbody>();
    Rigidbody* body = ball_.get();
    if (!body || body->isKinematic || body->isSleeping()) return;
    glm::vec3 p = body->transform().position();
    int patch = CourseGeometry::surfaceAt(surfaces, {p.x, p.z});
    if (patch < 0) return;
    std::optional<float> ground = CourseGeometry::heightOn(pieces, {p.x, p.z});
    if (!ground || p.y - ballRadius - *ground > kTouching) return;
    glm::vec3 v = body->velocity();
    float speed = glm::length(v);
    if (!(speed > kSlowest)) return;
    Feel feel = feelOf(surfaces[static_cast<std::size_t>(patch)].type);
    const auto step = static_cast<float>(Time::fixedDeltaTime);
    // The change of speed in one step, never more than the speed itself: the slowing stops
    // the ball, it never turns it round.
    float change = std::min((feel.drag * speed + feel.brake) * step, speed);
    body->addForce(-v / speed * change * body->mass / step, ForceMode::Force);
}

}  // namespace hoyo

/*
 * Each held step measures the drag between ball and pointer helper, stores the power and
 * direction, and redraws the aim; the release turns those stored values into an impulse the
 * opposite way. The static canShoot is shared with GlobalGameManager, which refreshes it from the
 * ball's rest state after each frame's updates. A release that shoots clears it and starts the
 * manager's post-shot sequence, which counts the shot. While ballController holds pauseGame set,
 * both steps return at once.
 */
#include "game/playerController.h"

#include <cmath>

#include "game/DragMouseOrbit.h"
#include "game/GameNames.h"
#include "game/GlobalGameManager.h"
#include "game/TeamsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace hoyo {
namespace {

// A drag shorter than this is a cancelled aim (no visuals, no shot); a drag of exactly 0.2
// shoots. Both checks compare with < on purpose.
constexpr float kMinDrag = 0.2f;
// The ring's rest size between shots, as the play scene was made: intended, not derived
// from the drag.
constexpr float kRingRestScale = 1.643287f;
// A force of 40 or more is cut to 85 %, one just below 40 is not: the jump is intended,
// not a smooth cap. With the drag cap of 3 and the shipped teams the strongest shot is
// 30 x (1 + 9/35), about 37.7, so only a larger `maxDistance` reaches it.
constexpr float kHardShot = 40.0f;
constexpr float kHardShotFactor = 0.85f;

// Switches the renderers of the whole subtree but leaves the objects active, so their transforms
// can still be placed while hidden.
void setRenderers(GameObject* object, bool enabled) {
    if (!object) return;
    for (MeshRenderer* r : object->getComponents<MeshRenderer>()) r->setEnabled(enabled);
    for (GameObject* child : object->children()) setRenderers(child, enabled);
}

float unsignedAngle(glm::vec3 a, glm::vec3 b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-15f || lb < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos gives NaN; the clamp prevents that.
    // Vectors of almost no length have already returned 0.
    return glm::degrees(std::acos(glm::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

}  // namespace

bool playerController::canShoot = false;

void playerController::awake() {
    helperBegin = world().findWithTag("mouseHelperBegin");
    helperEnd = world().findWithTag("mouseHelperEnd");
    arrowPlane = world().findWithTag("helperArrow");
    shootCircle = world().findWithTag("shootCircle");
    aimArrow = world().findWithTag("aimArrow");
    aimArrowBody = world().findWithTag("aimArrowBody");
    aimPivot = world().findWithTag("aimPivot");
    currentDistance = 0.0f;
    pwr = 5.0f;
    shootDirectionVector = glm::vec3(0.0f);
    canShoot = true;
    // Must follow the tag lookups, since it works on the refs they fill.
    hideAimVisuals();
    pauseGame = false;
}

void playerController::setVisualsEnabled(bool enabled) {
    setRenderers(arrowPlane.get(), enabled);
    setRenderers(shootCircle.get(), enabled);
    setRenderers(aimArrowBody.get(), enabled);
}

void playerController::hideAimVisuals() { setVisualsEnabled(false); }

void playerController::setOrbitEnabled(bool enabled) {
    if (!camara) return;
    if (auto* orbit = camara->getComponent<DragMouseOrbit>()) orbit->setEnabled(enabled);
}

void playerController::onPointerHeld() {
    if (pauseGame) return;
    // Done before the canShoot test, so dragging on a ball that still rolls does not turn the
    // camera either.
    setOrbitEnabled(false);
    if (!canShoot || !gameObject().compareTag(names::kTagPlayer)) return;
    glm::vec3 helper = helperBegin->transform().position();
    glm::vec3 ball = ballPosition();
    currentDistance = glm::distance(helper, ball);
    // The cap limits power, not the measured drag: pulling back 4 with a maximum of 3 gives
    // safeDistance 3 and pwr 30, while currentDistance stays 4 and sets the ray's length.
    safeDistance = currentDistance <= GlobalGameManager::maxDistance ? currentDistance : GlobalGameManager::maxDistance;
    pwr = std::abs(safeDistance) * 10.0f;
    manageArrowTransform();
    glm::vec3 v = helper - ball;
    // A zero drag has no direction, and dividing by its length would give NaN; helperEnd then
    // stays put and the shot direction becomes zero.
    if (helperEnd && glm::length(v) > 0.0f) {
        glm::vec3 mirrored = ball - (v / glm::length(v)) * currentDistance;
        mirrored.z = -0.5f;
        helperEnd->transform().setPosition(mirrored);
    }
    castRay();
    shootDirectionVector = glm::length(v) > 0.0f ? glm::normalize(v) : glm::vec3(0.0f);
}

void playerController::manageArrowTransform() {
    float d = currentDistance;
    if (d < kMinDrag) {
        hideAimVisuals();
        return;
    }
    setVisualsEnabled(true);
    glm::vec3 ball = ballPosition();
    arrowPlane->transform().setPosition(ball + glm::vec3(0.0f, 0.0f, 0.03f));
    shootCircle->transform().setPosition(ball + glm::vec3(0.0f, 0.0f, 0.05f));
    glm::vec3 v = helperBegin->transform().position() - ball;
    float a = unsignedAngle(v, transform().forward());
    float b = unsignedAngle(v, transform().right());
    // The angle to the right axis alone cannot tell front from back, so the angle to forward picks
    // the sign. A drag straight back has a = 180 and b = 90, giving 90; one straight ahead has a =
    // 0 and b = 90, giving -90.
    float heading = a > 90.0f ? b : -b;
    arrowPlane->transform().setEulerAngles({0.0f, heading, 0.0f});
    // The logarithm makes growth level off: a drag of 2 gives size 4, and the capped 3 gives about
    // 4.97.
    float s = (2.0f * std::log2(safeDistance * 0.5f + 1.0f)) * 1.5f + 1.0f;
    arrowPlane->transform().setLocalScale({s, 0.001f, s});
    aimArrow->transform().setPosition(aimPivot->transform().position());
    aimArrow->transform().setEulerAngles({0.0f, heading, 0.0f});
    if (gameObject().compareTag(names::kTagPlayer)) {
        int team = world().prefs().getInt("PlayerFlag", 0);
        float z = TeamsManager::getTeamSettings(team).z;
        // Team 0 has z = 3, so its arrow size is 3 / 2.5 + 1.5 = 2.7.
        float size = z / 2.5f + 1.5f;
        aimArrow->transform().setLocalScale(-glm::vec3(size, 0.01f, size));
    }
    shootCircle->transform().setLocalScale({s, 0.001f, s});
}

void playerController::onPointerUp() {
    if (pauseGame) return;
    if (shootCircle) shootCircle->transform().setLocalScale({kRingRestScale, 0.001f, kRingRestScale});
    // Comes before the distance and canShoot tests, so a cancelled aim also gives the camera back.
    setOrbitEnabled(true);
    Log::info(str("currentDistance: ", currentDistance));
    if (currentDistance < kMinDrag) {
        hideAimVisuals();
        return;
    }
    if (!canShoot) return;
    hideAimVisuals();
    glm::vec3 f = shootDirectionVector * pwr * -1.0f;
    if (gameObject().compareTag(names::kTagPlayer)) {
        int team = world().prefs().getInt("PlayerFlag", 0);
        // For team 0, x = 7 gives a factor of 1.2, so a full drag of 30 becomes 36.
        f *= TeamsManager::getTeamSettings(team).x / 35.0f + 1.0f;
    }
    if (glm::length(f) >= kHardShot) f *= kHardShotFactor;
    // Chosen from the final force, bonus included: with a factor of 1.2, a drag of 1.4 gives 16.8
    // and the soft hit, 1.6 gives 19.2 and the hard one. A missing sound does not stop the shot.
    std::size_t sound = glm::length(f) <= 18.0f ? 0 : 1;
    if (sound < sonidoGolpe.size() && sonidoGolpe[sound]) sonidoGolpe[sound]->play();
    Log::info(str("shoot power: ", glm::length(f)));
    if (auto* body = getComponent<Rigidbody>()) body->addForce(f, ForceMode::Impulse);
    lastForce_ = f;
    canShoot = false;
    if (gameController) {
        // The sequence first waits for the ball to leave rest, so it can start before the impulse
        // has moved it.
        if (auto* tracker = gameController->getComponent<GlobalGameManager>()) startCoroutine(tracker->managePostShoot());
    }
}

void playerController::castRay() {
    if (!helperEnd) return;
    glm::vec3 origin = ballPosition();
    glm::vec3 dir = helperEnd->transform().position() - origin;
    if (glm::length(dir) < 1e-9f) return;
    ray = Ray{origin, glm::normalize(dir)};
    // Cleared first so that a miss does not leave the previous step's hit behind. The ray aims at
    // helperEnd, which must already have been moved for this step.
    hitInfo = RaycastHit{};
    if (auto* physics = world().service<PhysicsWorld>()) physics->raycast(ray, currentDistance, hitInfo);
}

}  // namespace hoyo

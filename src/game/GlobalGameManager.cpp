#include "game/GlobalGameManager.h"

#include <string>

#include "game/DragMouseOrbit.h"
#include "game/GameNames.h"
#include "game/playerController.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace hoyo {

namespace {

// At rest: squared speed below the engine's tolerance for equal vectors (1E-5 squared, as a
// float). Kept this small on purpose: a ball still crawling is not at rest, so no shot is
// allowed and the post-shot sequence keeps waiting; spin is not looked at. The stored
// proofs rely on this exact value.
constexpr float kRestSpeedSquared = 9.99999944E-11f;

}  // namespace

float GlobalGameManager::maxDistance = 3.0f;

bool GlobalGameManager::isAtRest(const glm::vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z < kRestSpeedSquared; }

void GlobalGameManager::awake() {
    if (pelota) lastPosition = pelota->transform().position();
    playerController::canShoot = true;
}

void GlobalGameManager::start() {
    nivelActual = world().prefs().getInt("nivel", 0);
    nivel = world().find(names::holePathOf(nivelActual));
}

void GlobalGameManager::lateUpdate() {
    if (!rbBola) return;
    bolaquieta = isAtRest(rbBola->velocity());
    playerController::canShoot = bolaquieta;
}

Routine GlobalGameManager::managePostShoot() {
    tiroHecho = false;
    lastPosition = pelota->transform().position();
    while (bolaquieta) co_await endOfFrame();
    bolaquieta = false;
    tirosHechos += 1;
    while (!bolaquieta) co_await endOfFrame();
    if (cam) {
        if (auto* orbit = cam->gameObject().getComponent<DragMouseOrbit>()) orbit->changePos(pelota.get(), nivel.get());
    }
    co_await seconds(1.0);
    tiroHecho = true;
}

}  // namespace hoyo

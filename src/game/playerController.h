#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ray.h"
#include "platform/engine/Ref.h"
#include "platform/physics/PhysicsWorld.h"

namespace hoyo {

class AudioSource;

// Turns a drag on the ball into a shot: pull back from the ball to aim and set the power,
// release to shoot.
class playerController : public Component {
public:
    static bool canShoot;

    Ref<GameObject> helperBegin, helperEnd, arrowPlane, shootCircle, aimPivot, aimArrow, aimArrowBody;
    Ref<GameObject> gameController;
    Ref<GameObject> camara;
    std::vector<Ref<AudioSource>> sonidoGolpe;  // 0 soft hit, 1 hard hit

    float currentDistance = 0.0f;
    float safeDistance = 0.0f;
    float pwr = 5.0f;
    glm::vec3 shootDirectionVector{0.0f};
    bool pauseGame = false;
    Ray ray;
    RaycastHit hitInfo;

    void awake() override;
    void onPointerHeld() override;  // the drag step
    void onPointerUp() override;    // the release step

    void manageArrowTransform();
    void castRay();

    // The force of the last shot, for tools and tests.
    glm::vec3 lastShotForce() const { return lastForce_; }

private:
    void setOrbitEnabled(bool enabled);
    void hideAimVisuals();
    void setVisualsEnabled(bool enabled);
    glm::vec3 ballPosition() const { return transform().position(); }

    glm::vec3 lastForce_{0.0f};
};

}  // namespace hoyo

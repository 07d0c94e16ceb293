#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace hoyo {

// The play camera: orbits the ball by touch, zooms by scroll within limits, looks over
// what stands between ball and camera (or comes in front of it), and re-aims at the hole
// after a shot.
class DragMouseOrbit : public Component {
public:
    Ref<GameObject> target;
    float distance = 2.0f;
    float xSpeed = 20.0f;
    float ySpeed = 20.0f;
    float yMinLimit = -90.0f;
    float yMaxLimit = 90.0f;
    float distanceMin = 10.0f;
    float distanceMax = 10.0f;

    void start() override;
    // The orbit step, after the frame's updates.
    void lateUpdate() override;
    void changePos(GameObject* desde, GameObject* hacia);

    static float ClampAngle(float angle, float min, float max);

    float yaw() const { return rotationYAxis; }
    float pitch() const { return rotationXAxis; }

private:
    // Steps 4 to 8 of the orbit step: place the camera from the current angles.
    void place();

    float rotationYAxis = 0.0f;
    float rotationXAxis = 0.0f;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
};

}  // namespace hoyo

#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace hoyo {

class Camera;
class Rigidbody;

// Knows whether the ball rests, counts the shots of the level and remembers where the
// last shot was taken from.
class GlobalGameManager : public Component {
public:
    static float maxDistance;  // longest drag that still adds power

    std::int32_t tirosHechos = 0;
    Ref<GameObject> pelota;
    Ref<Rigidbody> rbBola;
    bool bolaquieta = false;
    bool tiroHecho = false;
    Ref<Camera> cam;
    std::int32_t nivelActual = 0;

    void awake() override;
    void start() override;
    // The rest sample, after the frame's updates.
    void lateUpdate() override;

    // The post-shot sequence; the shooting controller starts it on its own component.
    Routine managePostShoot();
    int numTiros() const { return tirosHechos; }
    glm::vec3 ultimaPos() const { return lastPosition; }
    GameObject* hoyo() const { return nivel.get(); }

    static bool isAtRest(const glm::vec3& velocity);

private:
    glm::vec3 lastPosition{0.0f};
    Ref<GameObject> nivel;
};

}  // namespace hoyo

#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/engine/Ray.h"
#include "platform/engine/System.h"
#include "platform/physics/RaycastHit.h"

namespace hoyo {

class Collider;
class GameObject;
class PhysicsScene;
class Rigidbody;
class World;

// The rigid-body simulation of one World, backed by Bullet. The app registers it as a
// system and as the World's PhysicsWorld service; colliders and bodies join it when they
// are enabled. Each fixed step it takes the transforms game code wrote (teleports), runs
// equal internal sub-steps, writes moving bodies back to their transforms and then
// delivers that step's trigger contacts. A run repeated with the same inputs is
// bit-identical.
//
// It must outlive the World's objects, or be removed from the World before it goes.
class PhysicsWorld : public System {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& gravity);
    // Internal sub-step length; a fixed step is split into equal sub-steps no longer than
    // this, at most maxSubSteps of them (longer steps then get longer sub-steps).
    double internalStep() const;
    void setInternalStep(double seconds);
    int maxSubSteps() const;
    void setMaxSubSteps(int steps);
    // Seconds a body must stay below its sleep thresholds before it sleeps.
    float sleepTime() const;
    void setSleepTime(float seconds);

    // Nearest hit along the ray within maxDistance. Triggers are skipped unless asked for;
    // a collider the ray starts inside is not hit.
    bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit, bool hitTriggers = false);
    bool linecast(glm::vec3 from, glm::vec3 to, RaycastHit& hit, bool hitTriggers = false);
    // The first enabled collider on the object itself, or null.
    static Collider* colliderOf(const GameObject& object);

    // Takes in the colliders and bodies of the world that were enabled before this service
    // was set. The first fixed step does it by itself.
    void adopt(World& world);

    void fixedStep(World& world, double dt) override;
    void objectDestroyed(GameObject& object) override;

    // Called by the components as they are enabled and disabled.
    void add(Collider& collider);
    void remove(Collider& collider);
    void add(Rigidbody& body);
    void remove(Rigidbody& body);

private:
    void restartIfEmpty();

    std::unique_ptr<PhysicsScene> scene_;
    World* adopted_ = nullptr;
};

}  // namespace hoyo

#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace hoyo {

class PhysicsBody;
class PhysicsScene;

enum class ForceMode {
    Force,    // applied over the next fixed step: velocity changes by force * step / mass
    Impulse,  // applied at once: velocity changes by impulse / mass
};

// A body moved by the physics, made of the colliders on its object and on the children
// that have no Rigidbody of their own. The fields are the body's feel and may be tuned at
// any time. A body that stays below both sleep thresholds for the world's sleep time goes
// to sleep, and then reads a velocity of exactly zero until something wakes it (an impulse,
// a force, a non-zero velocity, a teleport or a collider change under it).
class Rigidbody : public Component {
public:
    float mass = 1.0f;
    float drag = 0.0f;           // linear slowing per second: speed falls by e^-drag each second
    float angularDrag = 0.05f;   // the same for spinning
    bool useGravity = true;
    bool isKinematic = false;    // moved by its transform only, pushes others
    bool freezeRotation = false;
    bool continuousCollision = true;  // swept tests so fast small bodies cannot skip thin walls
    float sleepThreshold = 0.05f;        // linear speed, units per second
    float angularSleepThreshold = 0.5f;  // radians per second

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& velocity);
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void wakeUp();
    void sleep();

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsBody;
    friend class PhysicsScene;

    // While the body is not in a simulation (no physics service yet, or before its first
    // step) its state is kept here and handed over when it joins.
    PhysicsBody* body_ = nullptr;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 force_{0.0f};  // forces of the coming fixed step
    bool sleeping_ = false;
};

}  // namespace hoyo

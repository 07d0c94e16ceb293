/*
 * Each call works on the live Bullet body or on the fields kept here, depending on what body_
 * points to. Writes go through moving(), so a kinematic or waiting body stores them in the fields,
 * while velocity reads ask Bullet whenever a rigid() exists. Continuous forces take neither path:
 * they add up in force_ for the coming fixed step. Enabling and disabling join and leave the
 * PhysicsWorld service, and do nothing when the World has none.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/engine/World.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

namespace hoyo {
namespace {

// The Bullet body while this Rigidbody moves in a simulation; null while it waits to join
// or is kinematic.
btRigidBody* moving(PhysicsBody* body) {
    return body && body->kind() == PhysicsBody::Kind::Dynamic ? body->rigid() : nullptr;
}

}  // namespace

glm::vec3 Rigidbody::velocity() const {
    if (body_ && body_->rigid()) return toGlm(body_->rigid()->getLinearVelocity());
    return velocity_;
}

void Rigidbody::setVelocity(const glm::vec3& velocity) {
    if (btRigidBody* body = moving(body_)) {
        body->setLinearVelocity(toBt(velocity));
        // Setting a velocity does not wake a sleeping Bullet body, so it would stay put without
        // this. Zero is left out so that stopping a resting body does not wake it.
        if (velocity != glm::vec3(0.0f)) body->activate(true);
        return;
    }
    velocity_ = velocity;
    if (velocity != glm::vec3(0.0f)) sleeping_ = false;
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (body_ && body_->rigid()) return toGlm(body_->rigid()->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& velocity) {
    if (btRigidBody* body = moving(body_)) {
        body->setAngularVelocity(toBt(velocity));
        if (velocity != glm::vec3(0.0f)) body->activate(true);
        return;
    }
    angularVelocity_ = velocity;
    if (velocity != glm::vec3(0.0f)) sleeping_ = false;
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic) return;
    if (mode == ForceMode::Force) {
        force_ += force;
        wakeUp();
        return;
    }
    if (btRigidBody* body = moving(body_)) {
        body->applyCentralImpulse(toBt(force));
        body->activate(true);
        return;
    }
    // An impulse of 6 on a mass of 2 adds 3 to the stored velocity. A mass of zero or less adds
    // nothing, which avoids the division.
    if (mass > 0.0f) velocity_ += force / mass;
    sleeping_ = false;
}

bool Rigidbody::isSleeping() const {
    if (btRigidBody* body = moving(body_)) return body->getActivationState() == ISLAND_SLEEPING;
    return sleeping_;
}

void Rigidbody::wakeUp() {
    if (btRigidBody* body = moving(body_)) {
        body->activate(true);
        return;
    }
    sleeping_ = false;
}

void Rigidbody::sleep() {
    if (btRigidBody* body = moving(body_)) {
        body->forceActivationState(ISLAND_SLEEPING);
        // The sleeping state does not clear velocities, and velocity() must read exactly zero
        // during sleep.
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        return;
    }
    sleeping_ = true;
    velocity_ = angularVelocity_ = glm::vec3(0.0f);
}

void Rigidbody::onEnable() {
    if (auto* physics = world().service<PhysicsWorld>()) physics->add(*this);
}

void Rigidbody::onDisable() {
    if (auto* physics = world().service<PhysicsWorld>()) physics->remove(*this);
}

}  // namespace hoyo

#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <glm/glm.hpp>

#include "platform/physics/ContactSolver.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/TriggerTracker.h"

namespace hoyo {

class Collider;
class GameObject;
class Rigidbody;

// The Bullet side of a PhysicsWorld: keeps one Bullet body per Rigidbody, static collider
// and trigger in step with the components and their transforms, steps, writes back and
// answers ray queries.
class PhysicsScene {
public:
    PhysicsScene();
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& gravity);

    double internalStep = 1.0 / 100.0;
    int maxSubSteps = 8;
    float sleepTime = 0.5f;

    void add(Collider& collider);
    void remove(Collider& collider);
    void add(Rigidbody& body);
    void remove(Rigidbody& body);
    void removeObject(const GameObject& object);
    bool empty() const { return colliders_.empty() && bodies_.empty(); }

    // Brings Bullet up to date with the components: new, changed and moved colliders and
    // bodies. Steps and queries do it first.
    void sync();
    // One fixed step; returns its trigger contacts.
    std::vector<TriggerTracker::Contact> step(double dt);
    bool rayTest(const glm::vec3& from, const glm::vec3& to, RaycastHit& hit, bool hitTriggers);

private:
    struct ColliderRecord {
        Collider* collider = nullptr;
        bool placed = false;
        bool trigger = false;
        Rigidbody* attached = nullptr;            // the Rigidbody it belongs to, if any
        std::unique_ptr<PhysicsBody> standalone;  // static and trigger colliders
        PhysicsBody::Part part;
        std::uint64_t seenChanges = ~std::uint64_t(0);
    };
    struct BodyRecord {
        Rigidbody* rigidbody = nullptr;
        std::unique_ptr<PhysicsBody> body;
        PhysicsBody::Settings settings;
        std::uint64_t seenChanges = ~std::uint64_t(0);
        bool dirty = true;
        bool activeAtStepStart = false;
    };

    void syncCollider(ColliderRecord& record);
    void syncBody(BodyRecord& record);
    void place(ColliderRecord& record, Rigidbody* attached);
    void unplace(ColliderRecord& record);
    void buildBody(BodyRecord& record);
    void destroyBody(std::unique_ptr<PhysicsBody>& body);
    void markDirty(Rigidbody* rigidbody);
    Rigidbody* ownerOf(const Collider& collider) const;
    PhysicsBody::Part partOf(const Collider& collider, const Rigidbody* owner) const;
    void wakeAround(const btCollisionObject& object);
    void applyForces();
    void writeBack();
    static btDefaultCollisionConstructionInfo poolSizes();
    ColliderRecord* find(const Collider& collider);
    BodyRecord* find(const Rigidbody& body);

    btDefaultCollisionConfiguration configuration_{poolSizes()};
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    ContactSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};

    // Declared after the Bullet world, so the bodies leave it before it goes.
    std::vector<ColliderRecord> colliders_;
    std::vector<BodyRecord> bodies_;
    std::unordered_map<const GameObject*, Rigidbody*> rigidbodyOn_;
    TriggerTracker triggers_;
    std::uint64_t nextSerial_ = 1;
    bool ownersDirty_ = false;
    bool aabbsStale_ = false;
};

}  // namespace hoyo

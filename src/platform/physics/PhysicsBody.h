#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/ColliderGeometry.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicMaterial.h"

namespace hoyo {

class Collider;
class GameObject;
class Rigidbody;

// One Bullet collision object: a Rigidbody's body made of its colliders, a static
// collider, or a trigger. Joins the Bullet world when built and leaves it when destroyed.
class PhysicsBody {
public:
    enum class Kind { Dynamic, Kinematic, Static, Trigger };

    // A collider as this body sees it; position and rotation place the collider's centre
    // in the frame of the body's object (its position and rotation, without scale).
    struct Part {
        Collider* collider = nullptr;
        ColliderShape shape;
        glm::vec3 scale{1.0f};
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        PhysicMaterial material;
        bool operator==(const Part&) const = default;
    };

    // The feel fields of a Rigidbody, compared to notice edits.
    struct Settings {
        float mass = 1.0f;
        float drag = 0.0f;
        float angularDrag = 0.0f;
        bool useGravity = true;
        bool isKinematic = false;
        bool freezeRotation = false;
        bool continuousCollision = true;
        float sleepThreshold = 0.0f;
        float angularSleepThreshold = 0.0f;
        bool operator==(const Settings&) const = default;
    };
    static Settings settingsOf(const Rigidbody& body);

    // rigidbody: the component this body simulates (Dynamic and Kinematic);
    // attachedTo: for a trigger, the Rigidbody it rides on, whose own contacts it ignores.
    PhysicsBody(btDiscreteDynamicsWorld& world, Kind kind, std::uint64_t serial, GameObject& object,
                Rigidbody* rigidbody, Rigidbody* attachedTo = nullptr);
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    // (Re)makes the shape from the parts and places the body at the object's frame. A
    // body keeps its velocities across rebuilds.
    void build(Kind kind, const std::vector<Part>& parts, const Settings& settings, const btTransform& frame);
    // For a body of one collider whose material was edited.
    void setMaterial(const PhysicMaterial& material);

    Kind kind() const { return kind_; }
    std::uint64_t serial() const { return serial_; }
    GameObject& object() const { return object_; }
    Rigidbody* rigidbody() const { return rigidbody_; }
    Rigidbody* attachedTo() const { return attachedTo_; }
    btCollisionObject* collisionObject() const { return collision_.get(); }
    btRigidBody* rigid() const { return btRigidBody::upcast(collision_.get()); }
    const std::vector<Part>& parts() const { return parts_; }

    // The object's frame (position and rotation) from the body, and back.
    btTransform frame() const;
    void teleport(const btTransform& frame);
    // A kinematic body moves to its object's new frame over the coming sub-steps.
    void aimKinematic(const btTransform& frame);
    void advanceKinematic(float fraction);

    // The collider and material behind a child shape index of a contact or ray hit.
    Collider* colliderAt(int childIndex) const;
    const PhysicMaterial& materialAt(int childIndex) const;
    bool perPartMaterials() const { return perPartMaterials_; }

    static PhysicsBody* of(const btCollisionObject* object);

private:
    void makeShape(const std::vector<Part>& parts);
    void makeCompound(const std::vector<btTransform>& placements);
    void makeObject();
    void configure(const Settings& settings);
    void configureMaterials();
    void applyMaterial(const PhysicMaterial& material);
    void handOverState();
    void join();
    void leave();
    int group() const;
    int mask() const;

    btDiscreteDynamicsWorld& world_;
    Kind kind_;
    std::uint64_t serial_;
    GameObject& object_;
    Rigidbody* rigidbody_;
    Rigidbody* attachedTo_;
    std::vector<Part> parts_;
    std::vector<Part> usedParts_;  // the parts that made a shape, in child order
    std::vector<std::unique_ptr<ColliderGeometry>> geometries_;
    std::unique_ptr<btCompoundShape> compound_;
    btEmptyShape empty_;
    btCollisionShape* shape_ = nullptr;
    btTransform principal_ = btTransform::getIdentity();  // centre of mass in the object frame
    btVector3 unitInertia_{0.1f, 0.1f, 0.1f};
    float smallestExtent_ = 0.0f;
    bool perPartMaterials_ = false;
    std::unique_ptr<btCollisionObject> collision_;
    bool inWorld_ = false;
    bool handedOver_ = false;
    btTransform kinematicFrom_ = btTransform::getIdentity();
    btTransform kinematicTo_ = btTransform::getIdentity();
    bool kinematicMoving_ = false;
};

}  // namespace hoyo

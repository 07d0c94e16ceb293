/*
 * Keeps one Bullet object in step with a group of colliders and, where there is one, their
 * Rigidbody. build() does the whole set-up: out of the world, new shape, flags and mass,
 * materials, pose, kept velocities, back into the world. Callers speak of the object's frame,
 * while Bullet places a body at its centre of mass along its principal axes; principal_ is the
 * step between the two, and poses are converted through it on the way in and out. Geometries, used
 * parts and compound children share one index, which is how a contact finds its collider and
 * material.
 */
#include "platform/physics/PhysicsBody.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace hoyo {
namespace {

// Bullet tests a pair only when each side's mask contains the other's group, so group() and mask()
// have to be changed together.
constexpr int kDefault = btBroadphaseProxy::DefaultFilter;
constexpr int kStatic = btBroadphaseProxy::StaticFilter;
constexpr int kKinematic = btBroadphaseProxy::KinematicFilter;
constexpr int kSensor = btBroadphaseProxy::SensorTrigger;

// The fraction of the body's thinnest half-extent used as the swept sphere of
// continuous collision: a little under it, so resting contacts do not clamp motion.
constexpr float kSweptSphereShare = 0.9f;

// Has static lifetime because materialAt returns a reference to it.
const PhysicMaterial kNoMaterial{};

// Drag is a rate per second; Bullet's damping is the share of speed lost per second.
float dampingOf(float drag) { return drag <= 0.0f ? 0.0f : 1.0f - std::exp(-drag); }

}  // namespace

PhysicsBody::Settings PhysicsBody::settingsOf(const Rigidbody& body) {
    Settings s;
    s.mass = body.mass;
    s.drag = body.drag;
    s.angularDrag = body.angularDrag;
    s.useGravity = body.useGravity;
    s.isKinematic = body.isKinematic;
    s.freezeRotation = body.freezeRotation;
    s.continuousCollision = body.continuousCollision;
    s.sleepThreshold = body.sleepThreshold;
    s.angularSleepThreshold = body.angularSleepThreshold;
    return s;
}

PhysicsBody::PhysicsBody(btDiscreteDynamicsWorld& world, Kind kind, std::uint64_t serial, GameObject& object,
                         Rigidbody* rigidbody, Rigidbody* attachedTo)
    : world_(world), kind_(kind), serial_(serial), object_(object), rigidbody_(rigidbody), attachedTo_(attachedTo) {
    // Only links the two; there is no Bullet object until build() runs.
    if (rigidbody_) rigidbody_->body_ = this;
}

PhysicsBody::~PhysicsBody() {
    // The Rigidbody may already point to another PhysicsBody, which must then keep its link.
    // Otherwise the motion is saved in the Rigidbody, where handOverState of a later body picks it
    // up.
    if (rigidbody_ && rigidbody_->body_ == this) {
        if (btRigidBody* body = rigid()) {
            rigidbody_->velocity_ = toGlm(body->getLinearVelocity());
            rigidbody_->angularVelocity_ = toGlm(body->getAngularVelocity());
            rigidbody_->sleeping_ = body->getActivationState() == ISLAND_SLEEPING;
        }
        rigidbody_->body_ = nullptr;
    }
    // Bullet's world holds a raw pointer to the object, so it has to go before the members are
    // destroyed.
    leave();
}

void PhysicsBody::build(Kind kind, const std::vector<Part>& parts, const Settings& settings, const btTransform& frame) {
    // Shape, group and mask are taken in when an object joins the world, so it is changed outside
    // and added again at the end.
    leave();
    // Set before makeShape, which leaves out meshes and works out inertia according to the kind.
    kind_ = kind;
    parts_ = parts;
    makeShape(parts);
    makeObject();
    configure(settings);
    configureMaterials();
    collision_->setUserPointer(this);
    // With the frame at x = 10 and the centre of mass 1 further along x, the body is placed at 11;
    // frame() takes the 1 off again.
    btTransform placed = frame * principal_;
    if (btRigidBody* body = rigid())
        body->setCenterOfMassTransform(placed);
    else
        collision_->setWorldTransform(placed);
    // Bullet works out a kinematic body's velocity from the gap between this pose and the world
    // pose; keeping them equal stops the placement from counting as motion.
    collision_->setInterpolationWorldTransform(placed);
    kinematicMoving_ = false;
    // Read before handOverState, which sets the flag.
    bool firstBuild = !handedOver_;
    handOverState();
    join();
    // A changed shape may no longer rest where it slept.
    bool keptAsleep = firstBuild && rigidbody_ && rigidbody_->sleeping_;
    if (kind_ == Kind::Dynamic && !keptAsleep) collision_->activate(true);
}

void PhysicsBody::makeShape(const std::vector<Part>& parts) {
    geometries_.clear();
    usedParts_.clear();
    compound_.reset();
    principal_.setIdentity();
    // Inertia for a mass of 1, which configure scales by the real mass. This value remains for a
    // body without usable colliders, which could not turn with an inertia of zero.
    unitInertia_.setValue(0.1f, 0.1f, 0.1f);
    smallestExtent_ = 0.0f;
    std::vector<btTransform> placements;
    for (const Part& part : parts) {
        auto geometry = std::make_unique<ColliderGeometry>(part.shape, part.scale);
        if (!geometry->shape()) {
            Log::warning(str(object_.path(), ": ", geometry->problem(), "; the collider is left out"));
            continue;
        }
        if (geometry->concave() && kind_ == Kind::Dynamic) {
            Log::warning(str(object_.path(), ": a mesh collider cannot move with a non-kinematic Rigidbody; it is left out"));
            continue;
        }
        // The first geometry sets the value outright; the 0 it starts from would otherwise win
        // every comparison.
        smallestExtent_ = geometries_.empty() ? geometry->smallestExtent()
                                              : std::min(smallestExtent_, geometry->smallestExtent());
        // These three lists grow together, and a collider left out is missing from all of them, so
        // that child i of the compound is always usedParts_[i].
        placements.push_back(toBt(part.position, part.rotation));
        usedParts_.push_back(part);
        geometries_.push_back(std::move(geometry));
    }
    if (geometries_.empty()) {
        // Bullet needs some shape even here; mask() recognises this one by its address and lets it
        // touch nothing.
        shape_ = &empty_;
    } else if (geometries_.size() == 1) {
        // One shape needs no compound: the body sits at the collider's centre.
        shape_ = geometries_[0]->shape();
        principal_ = placements[0];
        if (kind_ == Kind::Dynamic) shape_->calculateLocalInertia(1.0f, unitInertia_);
    } else {
        makeCompound(placements);
    }
}

void PhysicsBody::makeCompound(const std::vector<btTransform>& placements) {
    if (kind_ == Kind::Dynamic) {
        // Centre of mass and principal axes from the parts' volumes, so the body turns
        // about its real centre; the children are then placed around that frame.
        btCompoundShape probe(false, static_cast<int>(geometries_.size()));
        std::vector<btScalar> masses;
        float total = 0.0f;
        // Parts count as equally dense: volumes 3 and 1 give shares 0.75 and 0.25. The shares add
        // up to 1, so the resulting inertia is per unit of mass.
        for (const auto& g : geometries_) total += g->volume();
        for (std::size_t i = 0; i < geometries_.size(); ++i) {
            probe.addChildShape(placements[i], geometries_[i]->shape());
            masses.push_back(total > 0.0f ? geometries_[i]->volume() / total : 1.0f / geometries_.size());
        }
        probe.calculatePrincipalAxisTransform(masses.data(), principal_, unitInertia_);
    }
    compound_ = std::make_unique<btCompoundShape>(true, static_cast<int>(geometries_.size()));
    // Undoes the shift of the body's origin: with the centre of mass at x = 1, a part at x = 3
    // becomes a child at x = 2. For other kinds principal_ is the identity and the parts stay
    // where they are.
    btTransform toPrincipal = principal_.inverse();
    for (std::size_t i = 0; i < geometries_.size(); ++i)
        compound_->addChildShape(toPrincipal * placements[i], geometries_[i]->shape());
    shape_ = compound_.get();
}

void PhysicsBody::makeObject() {
    if (kind_ == Kind::Trigger) {
        if (!collision_) collision_ = std::make_unique<btCollisionObject>();
        collision_->setCollisionShape(shape_);
        return;
    }
    // Later builds reuse the object, so its velocity carries over.
    if (!collision_) {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape_);
        collision_ = std::make_unique<btRigidBody>(info);
    }
    collision_->setCollisionShape(shape_);
}

void PhysicsBody::configure(const Settings& settings) {
    // Clears just the flags that depend on kind or materials. The material flag is put back by
    // configureMaterials, which therefore has to run after this.
    int flags = collision_->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    btRigidBody* body = rigid();
    switch (kind_) {
        case Kind::Trigger:
            collision_->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // Always checked, so a sleeping ball inside still counts as inside.
            collision_->forceActivationState(DISABLE_DEACTIVATION);
            return;
        case Kind::Static:
            body->setMassProps(0.0f, btVector3(0, 0, 0));
            collision_->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
            // Only touching contacts: a predicted contact with the edge of the next floor
            // piece would lift a ball rolling across the join.
            collision_->setContactProcessingThreshold(0.0f);
            return;
        case Kind::Kinematic:
            // Zero mass makes Bullet mark the body static; the flags, read before that, are
            // written afterwards so that only the kinematic mark remains.
            body->setMassProps(0.0f, btVector3(0, 0, 0));
            collision_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            collision_->forceActivationState(DISABLE_DEACTIVATION);
            return;
        case Kind::Dynamic:
            break;
    }
    collision_->setCollisionFlags(flags);
    float mass = settings.mass;
    // The negated test also catches NaN. Bullet would take a mass of zero to mean a static body.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::warning(str(object_.path(), ": Rigidbody mass ", mass, " is not positive; using 0.0001"));
        mass = 1e-4f;
    }
    // A sphere of radius 0.5 has 0.1 per unit of mass, so a mass of 2 gives 0.2.
    body->setMassProps(mass, unitInertia_ * mass);
    body->updateInertiaTensor();
    body->setDamping(dampingOf(settings.drag), dampingOf(settings.angularDrag));
    body->setSleepingThresholds(settings.sleepThreshold, settings.angularSleepThreshold);
    body->setAngularFactor(settings.freezeRotation ? 0.0f : 1.0f);
    // A zero angular factor blocks new spin but does not stop the spin the body already has.
    if (settings.freezeRotation) body->setAngularVelocity(btVector3(0, 0, 0));
    if (settings.useGravity) {
        // When a body is added, Bullet gives it the world's gravity unless this flag is set, so
        // setting the gravity vector alone would not survive join().
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(world_.getGravity());
    } else {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    bool ccd = settings.continuousCollision && smallestExtent_ > 0.0f;
    // Movement beyond this distance in one sub-step gets a swept test; 0 turns it off. A ball of
    // radius 0.05 has a threshold of 0.05 and a swept sphere of 0.045.
    body->setCcdMotionThreshold(ccd ? smallestExtent_ : 0.0f);
    body->setCcdSweptSphereRadius(ccd ? smallestExtent_ * kSweptSphereShare : 0.0f);
    // A body that was kinematic still carries the mark that forbids sleep, and only a forced
    // change removes it.
    if (collision_->getActivationState() == DISABLE_DEACTIVATION) collision_->forceActivationState(ACTIVE_TAG);
}

void PhysicsBody::configureMaterials() {
    const PhysicMaterial& first = materialAt(0);
    perPartMaterials_ = std::any_of(usedParts_.begin(), usedParts_.end(),
                                    [&](const Part& p) { return !(p.material == first); });
    bool mesh = std::any_of(geometries_.begin(), geometries_.end(), [](const auto& g) { return g->concave(); });
    // The flag makes Bullet report new contacts to the contact-added callback, where a material
    // per part or a mesh's edges can be taken into account. One Bullet object can hold only a
    // single material itself.
    if (perPartMaterials_ || mesh)
        collision_->setCollisionFlags(collision_->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    applyMaterial(first);
}

void PhysicsBody::setMaterial(const PhysicMaterial& material) {
    // Both lists are updated, so materialAt answers with the new material without a rebuild.
    for (Part& p : parts_) p.material = material;
    for (Part& p : usedParts_) p.material = material;
    perPartMaterials_ = false;
    applyMaterial(material);
}

void PhysicsBody::applyMaterial(const PhysicMaterial& material) {
    collision_->setFriction(material.friction);
    collision_->setRollingFriction(material.rollingFriction);
    // Spinning about the contact normal is slowed like rolling, or a ball that glanced
    // off a wall would keep turning on the spot and never sleep.
    collision_->setSpinningFriction(material.rollingFriction);
    collision_->setRestitution(material.bounciness);
}

// A body that joins for the first time takes the state its Rigidbody kept meanwhile.
void PhysicsBody::handOverState() {
    btRigidBody* body = rigid();
    if (handedOver_ || !rigidbody_ || !body) return;
    // Marked once, so later builds do not overwrite the live velocity with the old saved one.
    handedOver_ = true;
    if (kind_ != Kind::Dynamic) return;
    body->setLinearVelocity(toBt(rigidbody_->velocity_));
    body->setAngularVelocity(toBt(rigidbody_->angularVelocity_));
    if (rigidbody_->sleeping_) {
        body->forceActivationState(ISLAND_SLEEPING);
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    }
}

int PhysicsBody::group() const {
    switch (kind_) {
        case Kind::Dynamic: return kDefault;
        case Kind::Kinematic: return kKinematic;
        case Kind::Static: return kStatic;
        case Kind::Trigger: return kSensor;
    }
    return kDefault;
}

// Static things meet moving bodies only; triggers see moving and kinematic bodies; a body
// without any shape meets nothing.
int PhysicsBody::mask() const {
    if (shape_ == &empty_) return 0;
    switch (kind_) {
        case Kind::Dynamic: return btBroadphaseProxy::AllFilter;
        case Kind::Kinematic: return kDefault | kSensor;
        case Kind::Static: return kDefault;
        case Kind::Trigger: return kDefault | kKinematic;
    }
    return 0;
}

// Does nothing when already in the world, so the object cannot be added twice; leave() is guarded
// the same way.
void PhysicsBody::join() {
    if (inWorld_) return;
    if (btRigidBody* body = rigid())
        world_.addRigidBody(body, group(), mask());
    else
        world_.addCollisionObject(collision_.get(), group(), mask());
    inWorld_ = true;
}

void PhysicsBody::leave() {
    if (!inWorld_) return;
    if (btRigidBody* body = rigid())
        world_.removeRigidBody(body);
    else
        world_.removeCollisionObject(collision_.get());
    inWorld_ = false;
}

// The inverse of the placement in build() and teleport(): gives the object's pose from Bullet's.
btTransform PhysicsBody::frame() const { return collision_->getWorldTransform() * principal_.inverse(); }

void PhysicsBody::teleport(const btTransform& frame) {
    btTransform placed = frame * principal_;
    if (btRigidBody* body = rigid())
        body->setCenterOfMassTransform(placed);
    else
        collision_->setWorldTransform(placed);
    collision_->setInterpolationWorldTransform(placed);
    // Refreshes the bounds at once, so queries made before the next step find the body at its new
    // place.
    if (inWorld_) world_.updateSingleAabb(collision_.get());
    if (kind_ == Kind::Dynamic) collision_->activate(true);
}

void PhysicsBody::aimKinematic(const btTransform& frame) {
    // Starts from where the body is now, so a new aim during a move continues without a jump.
    kinematicFrom_ = collision_->getWorldTransform();
    kinematicTo_ = frame * principal_;
    kinematicMoving_ = true;
}

// `fraction` is the share of the whole move, not an increment: on a move of 8 units, 0.25 stands
// at 2 and 0.5 at 4.
void PhysicsBody::advanceKinematic(float fraction) {
    if (!kinematicMoving_) return;
    btTransform t;
    t.setOrigin(kinematicFrom_.getOrigin().lerp(kinematicTo_.getOrigin(), fraction));
    t.setRotation(kinematicFrom_.getRotation().slerp(kinematicTo_.getRotation(), fraction));
    if (fraction >= 1.0f) {
        // Lands exactly on the target, free of rounding from the interpolation, and ends the move.
        t = kinematicTo_;
        kinematicMoving_ = false;
    }
    collision_->setWorldTransform(t);
}

Collider* PhysicsBody::colliderAt(int childIndex) const {
    if (usedParts_.empty()) return nullptr;
    // The index names a part only in a compound. For a single shape it may be a triangle number or
    // -1, so the one part is used: index 57 on a lone mesh gives part 0.
    bool inRange = compound_ && childIndex >= 0 && childIndex < static_cast<int>(usedParts_.size());
    return usedParts_[inRange ? static_cast<std::size_t>(childIndex) : 0].collider;
}

const PhysicMaterial& PhysicsBody::materialAt(int childIndex) const {
    // Follows the same index rule as colliderAt. The reference points into usedParts_, so it must
    // not be kept across a build().
    if (usedParts_.empty()) return kNoMaterial;
    bool inRange = compound_ && childIndex >= 0 && childIndex < static_cast<int>(usedParts_.size());
    return usedParts_[inRange ? static_cast<std::size_t>(childIndex) : 0].material;
}

PhysicsBody* PhysicsBody::of(const btCollisionObject* object) {
    // Relies on build() having stored the PhysicsBody; an object whose pointer was never set gives
    // null.
    return object ? static_cast<PhysicsBody*>(object->getUserPointer()) : nullptr;
}

}  // namespace hoyo

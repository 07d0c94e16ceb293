#include "platform/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/engine/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace hoyo {
namespace {

// How far around a changed static collider sleeping bodies are woken.
constexpr float kWakeMargin = 0.05f;

// How far outside its triangle a smoothed contact may land: the contact margin and a little
// penetration, so a ball rolling over a seam keeps the face normal.
constexpr float kSmoothedContactSlack = 0.02f;

// How deep a resting body sits in what holds it up.
constexpr float kRestingDepth = 0.0005f;

float combine(float a, float b) { return std::clamp(a * b, -10.0f, 10.0f); }

// btAdjustInternalEdgeContacts turns the normal of a contact with an inner mesh edge to
// the face normal but leaves the point where the edge met the ball: on a rolling ball that
// point lies ahead of the bottom and moves down, so the solver would push the ball up. For
// a sphere the contact is moved to the ball's own lowest point along the new normal.
void reprojectOntoSphere(btManifoldPoint& cp, const btCollisionObjectWrapper* sphereWrap,
                         const btCollisionObjectWrapper* meshWrap) {
    const auto* sphere = static_cast<const btSphereShape*>(sphereWrap->getCollisionShape());
    const btVector3& n = cp.m_normalWorldOnB;
    btVector3 onSphere = sphereWrap->getWorldTransform().getOrigin() - n * sphere->getRadius();
    btScalar distance = (onSphere - cp.m_positionWorldOnB).dot(n);
    cp.m_positionWorldOnA = onSphere;
    cp.m_positionWorldOnB = onSphere - n * distance;
    cp.m_distance1 = distance;
    cp.m_localPointA = sphereWrap->getCollisionObject()->getWorldTransform().invXform(cp.m_positionWorldOnA);
    cp.m_localPointB = meshWrap->getCollisionObject()->getWorldTransform().invXform(cp.m_positionWorldOnB);
}

// How far a point on the triangle's plane lies outside the triangle (0 or less: inside).
btScalar outsideTriangle(const btTriangleShape& triangle, const btVector3& point) {
    const btVector3* v = triangle.m_vertices1;
    btVector3 normal = (v[1] - v[0]).cross(v[2] - v[0]);
    if (normal.length2() <= SIMD_EPSILON) return 0.0f;
    normal.normalize();
    btScalar outside = -BT_LARGE_FLOAT;
    for (int e = 0; e < 3; ++e) {
        btVector3 edge = v[(e + 1) % 3] - v[e];
        btVector3 out = edge.cross(normal);
        if (out.length2() <= SIMD_EPSILON) continue;
        outside = std::max(outside, (point - v[e]).dot(out.normalized()));
    }
    return outside;
}

void adjustMeshEdge(btManifoldPoint& cp, const btCollisionObjectWrapper* other, const btCollisionObjectWrapper* mesh,
                    int part, int index) {
    bool triangle = mesh->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE;
    bool meshBody = mesh->getCollisionObject()->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE;
    if (!triangle || !meshBody) return;
    const btManifoldPoint raw = cp;
    btAdjustInternalEdgeContacts(cp, mesh, other, part, index);
    if (cp.m_normalWorldOnB == raw.m_normalWorldOnB || other->getCollisionShape()->getShapeType() != SPHERE_SHAPE_PROXYTYPE)
        return;
    reprojectOntoSphere(cp, other, mesh);
    // The face normal holds only where the ball's lowest point is over the face. Over the
    // cup it is not: turned anyway, a ball rode across the hole on the near rim, or sat in
    // the cup pushed up through the green and hopped there forever. The edge's own contact
    // is then the true one.
    const auto& face = *static_cast<const btTriangleShape*>(mesh->getCollisionShape());
    btVector3 onFace = mesh->getWorldTransform().invXform(cp.m_positionWorldOnB);
    if (outsideTriangle(face, onFace) > kSmoothedContactSlack) cp = raw;
}

// Called by Bullet for new contact points of bodies flagged for it: meshes, for their inner
// edges, and bodies whose colliders differ in material. Bullet puts the convex body first
// and the mesh triangle second.
bool contactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* wrap0, int /*part0*/, int index0,
                  const btCollisionObjectWrapper* wrap1, int part1, int index1) {
    const PhysicsBody* a = PhysicsBody::of(wrap0->getCollisionObject());
    const PhysicsBody* b = PhysicsBody::of(wrap1->getCollisionObject());
    if (a && b && (a->perPartMaterials() || b->perPartMaterials())) {
        const PhysicMaterial& ma = a->materialAt(index0);
        const PhysicMaterial& mb = b->materialAt(index1);
        cp.m_combinedFriction = combine(ma.friction, mb.friction);
        cp.m_combinedRestitution = ma.bounciness * mb.bounciness;
        float rolling = std::clamp(ma.rollingFriction * mb.friction + mb.rollingFriction * ma.friction, 0.0f, 10.0f);
        cp.m_combinedRollingFriction = rolling;
        cp.m_combinedSpinningFriction = rolling;
    }
    adjustMeshEdge(cp, wrap0, wrap1, part1, index1);
    return true;
}

btTransform frameOf(const GameObject& object) {
    return toBt(object.transform().position(), object.transform().rotation());
}

glm::vec3 lossyScale(const GameObject& object) {
    glm::vec3 s(1.0f);
    for (const GameObject* o = &object; o; o = o->parent()) s *= o->transform().localScale();
    return s;
}

// Ray hits that skip triggers unless asked for, and remember the child shape hit.
struct NearestHit : btCollisionWorld::ClosestRayResultCallback {
    NearestHit(const btVector3& from, const btVector3& to, bool triggers)
        : ClosestRayResultCallback(from, to), hitTriggers(triggers) {
        // The exact cast: the default one stops up to a margin short of rounded shapes.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return hitTriggers || object->hasContactResponse();
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        if (PhysicsBody* body = PhysicsBody::of(result.m_collisionObject)) {
            Collider* collider = body->colliderAt(index);
            if (collider && collider->ignoreQueries) return m_closestHitFraction;
        }
        childIndex = index;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    bool hitTriggers;
    int childIndex = -1;
};

}  // namespace

// Bullet's defaults reserve 4,096 contact manifolds and pair algorithms up front (4.4 MB);
// a course has one ball touching a few pieces. Past the pool Bullet allocates one at a time.
btDefaultCollisionConstructionInfo PhysicsScene::poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 128;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
    return info;
}

PhysicsScene::PhysicsScene() {
    gContactAddedCallback = &contactAdded;
    world_.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Sleeping and static things keep their boxes; moved ones are updated where they move.
    world_.setForceUpdateAllAabbs(false);
    // A resting ball settles this far into the floor rather than exactly onto it: at exactly
    // touching, rounding lifted it clear now and then, and with no contact it fell for a
    // whole sub-step, too fast to fall asleep.
    world_.getSolverInfo().m_linearSlop = kRestingDepth;
}

PhysicsScene::~PhysicsScene() {
    for (ColliderRecord& r : colliders_) r.standalone.reset();
    for (BodyRecord& r : bodies_) r.body.reset();
}

glm::vec3 PhysicsScene::gravity() const { return toGlm(world_.getGravity()); }

void PhysicsScene::setGravity(const glm::vec3& gravity) {
    world_.setGravity(toBt(gravity));
    for (BodyRecord& r : bodies_)
        if (r.body && r.body->rigid() && r.body->kind() == PhysicsBody::Kind::Dynamic) r.body->rigid()->activate(true);
}

PhysicsScene::ColliderRecord* PhysicsScene::find(const Collider& collider) {
    auto it = std::find_if(colliders_.begin(), colliders_.end(), [&](const auto& r) { return r.collider == &collider; });
    return it == colliders_.end() ? nullptr : &*it;
}

PhysicsScene::BodyRecord* PhysicsScene::find(const Rigidbody& body) {
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](const auto& r) { return r.rigidbody == &body; });
    return it == bodies_.end() ? nullptr : &*it;
}

void PhysicsScene::add(Collider& collider) {
    if (find(collider)) return;
    ColliderRecord record;
    record.collider = &collider;
    colliders_.push_back(std::move(record));
}

void PhysicsScene::remove(Collider& collider) {
    ColliderRecord* record = find(collider);
    if (!record) return;
    unplace(*record);
    colliders_.erase(colliders_.begin() + (record - colliders_.data()));
}

void PhysicsScene::add(Rigidbody& body) {
    if (find(body)) return;
    BodyRecord record;
    record.rigidbody = &body;
    bodies_.push_back(std::move(record));
    rigidbodyOn_.try_emplace(&body.gameObject(), &body);
    ownersDirty_ = true;
}

void PhysicsScene::remove(Rigidbody& body) {
    BodyRecord* record = find(body);
    if (!record) return;
    destroyBody(record->body);
    bodies_.erase(bodies_.begin() + (record - bodies_.data()));
    auto on = rigidbodyOn_.find(&body.gameObject());
    if (on != rigidbodyOn_.end() && on->second == &body) {
        rigidbodyOn_.erase(on);
        // Another Rigidbody on the same object takes over.
        for (BodyRecord& r : bodies_)
            if (&r.rigidbody->gameObject() == &body.gameObject()) {
                rigidbodyOn_.emplace(&body.gameObject(), r.rigidbody);
                break;
            }
    }
    for (ColliderRecord& r : colliders_)
        if (r.attached == &body) {
            destroyBody(r.standalone);
            r.placed = false;
            r.attached = nullptr;
        }
    ownersDirty_ = true;
}

void PhysicsScene::removeObject(const GameObject& object) {
    std::vector<Collider*> colliders;
    for (ColliderRecord& r : colliders_)
        if (&r.collider->gameObject() == &object) colliders.push_back(r.collider);
    for (Collider* c : colliders) remove(*c);
    std::vector<Rigidbody*> bodies;
    for (BodyRecord& r : bodies_)
        if (&r.rigidbody->gameObject() == &object) bodies.push_back(r.rigidbody);
    for (Rigidbody* b : bodies) remove(*b);
}

void PhysicsScene::destroyBody(std::unique_ptr<PhysicsBody>& body) {
    if (!body) return;
    if (body->collisionObject()) wakeAround(*body->collisionObject());
    triggers_.forget(body->serial());
    body.reset();
}

void PhysicsScene::markDirty(Rigidbody* rigidbody) {
    if (!rigidbody) return;
    if (BodyRecord* r = find(*rigidbody)) r->dirty = true;
}

Rigidbody* PhysicsScene::ownerOf(const Collider& collider) const {
    for (const GameObject* o = &collider.gameObject(); o; o = o->parent()) {
        auto it = rigidbodyOn_.find(o);
        if (it != rigidbodyOn_.end()) return it->second;
    }
    return nullptr;
}

// The collider placed in its owner's frame, from the local transforms in between so that
// the result does not pick up rounding from the owner's own motion.
PhysicsBody::Part PhysicsScene::partOf(const Collider& collider, const Rigidbody* owner) const {
    PhysicsBody::Part part;
    part.collider = const_cast<Collider*>(&collider);
    part.shape = collider.shape();
    part.material = collider.material;
    part.scale = lossyScale(collider.gameObject());
    const GameObject* frameObject = owner ? &owner->gameObject() : &collider.gameObject();
    glm::vec3 p = part.shape.center;
    glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    for (const GameObject* o = &collider.gameObject(); o && o != frameObject; o = o->parent()) {
        const Transform& t = o->transform();
        p = t.localPosition() + t.localRotation() * (t.localScale() * p);
        q = t.localRotation() * q;
    }
    part.position = lossyScale(*frameObject) * p;
    part.rotation = q;
    return part;
}

void PhysicsScene::sync() {
    for (ColliderRecord& r : colliders_) syncCollider(r);
    ownersDirty_ = false;
    for (BodyRecord& r : bodies_) syncBody(r);
}

void PhysicsScene::syncCollider(ColliderRecord& r) {
    const Collider& c = *r.collider;
    std::uint64_t changes = c.transform().changeCount();
    bool moved = changes != r.seenChanges;
    r.seenChanges = changes;
    Rigidbody* attached = (!r.placed || ownersDirty_ || moved) ? ownerOf(c) : r.attached;
    if (!r.placed || attached != r.attached || c.isTrigger != r.trigger) {
        unplace(r);
        place(r, attached);
        return;
    }
    bool standalone = r.standalone != nullptr;
    // An unmoved collider only needs a new part when its fields were edited.
    bool edited = !(c.shape() == r.part.shape) || !(c.material == r.part.material);
    PhysicsBody::Part part = moved || edited ? partOf(c, standalone ? nullptr : attached) : r.part;
    bool reshaped = !(part.shape == r.part.shape) || part.scale != r.part.scale || part.position != r.part.position ||
                    part.rotation != r.part.rotation;
    bool rematerialled = !(part.material == r.part.material);
    r.part = part;
    if (!standalone) {
        if (reshaped || rematerialled) markDirty(attached);
        return;
    }
    if (reshaped) {
        wakeAround(*r.standalone->collisionObject());
        r.standalone->build(r.standalone->kind(), {part}, {}, frameOf(c.gameObject()));
        wakeAround(*r.standalone->collisionObject());
    } else if (rematerialled) {
        r.standalone->setMaterial(part.material);
    }
    if (!moved || reshaped) return;
    btTransform frame = frameOf(c.gameObject());
    if (frame == r.standalone->frame()) return;
    wakeAround(*r.standalone->collisionObject());
    r.standalone->teleport(frame);
    wakeAround(*r.standalone->collisionObject());
}

void PhysicsScene::place(ColliderRecord& r, Rigidbody* attached) {
    const Collider& c = *r.collider;
    r.placed = true;
    r.attached = attached;
    r.trigger = c.isTrigger;
    bool standalone = r.trigger || !attached;
    r.part = partOf(c, standalone ? nullptr : attached);
    if (!standalone) {
        markDirty(attached);
        return;
    }
    auto kind = r.trigger ? PhysicsBody::Kind::Trigger : PhysicsBody::Kind::Static;
    r.standalone = std::make_unique<PhysicsBody>(world_, kind, nextSerial_++, r.collider->gameObject(), nullptr, attached);
    r.standalone->build(kind, {r.part}, {}, frameOf(c.gameObject()));
    wakeAround(*r.standalone->collisionObject());
}

void PhysicsScene::unplace(ColliderRecord& r) {
    if (!r.placed) return;
    if (r.standalone)
        destroyBody(r.standalone);
    else
        markDirty(r.attached);
    r.placed = false;
}

void PhysicsScene::syncBody(BodyRecord& r) {
    Rigidbody& rb = *r.rigidbody;
    if (!r.body) {
        auto kind = rb.isKinematic ? PhysicsBody::Kind::Kinematic : PhysicsBody::Kind::Dynamic;
        r.body = std::make_unique<PhysicsBody>(world_, kind, nextSerial_++, rb.gameObject(), &rb);
        r.dirty = true;
    }
    std::uint64_t changes = rb.transform().changeCount();
    bool moved = changes != r.seenChanges;
    r.seenChanges = changes;
    PhysicsBody::Settings settings = PhysicsBody::settingsOf(rb);
    if (r.dirty || !(settings == r.settings)) {
        r.settings = settings;
        buildBody(r);
        return;
    }
    if (!moved) return;
    if (r.body->kind() == PhysicsBody::Kind::Kinematic)
        r.body->aimKinematic(frameOf(rb.gameObject()));
    else
        r.body->teleport(frameOf(rb.gameObject()));
}

void PhysicsScene::buildBody(BodyRecord& r) {
    std::vector<PhysicsBody::Part> parts;
    for (const ColliderRecord& c : colliders_)
        if (c.placed && !c.standalone && c.attached == r.rigidbody) parts.push_back(c.part);
    auto kind = r.settings.isKinematic ? PhysicsBody::Kind::Kinematic : PhysicsBody::Kind::Dynamic;
    r.body->build(kind, parts, r.settings, frameOf(r.rigidbody->gameObject()));
    r.dirty = false;
}

// Bodies resting on or against a static collider that moved, changed or left must fall or
// roll again. Triggers push nothing, so they wake nothing.
void PhysicsScene::wakeAround(const btCollisionObject& object) {
    if (!object.hasContactResponse()) return;
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    btVector3 margin(kWakeMargin, kWakeMargin, kWakeMargin);
    lo -= margin;
    hi += margin;
    for (BodyRecord& r : bodies_) {
        btRigidBody* body = r.body ? r.body->rigid() : nullptr;
        if (!body || r.body->kind() != PhysicsBody::Kind::Dynamic || body == &object) continue;
        btVector3 blo, bhi;
        body->getCollisionShape()->getAabb(body->getWorldTransform(), blo, bhi);
        if (TestAabbAgainstAabb2(lo, hi, blo, bhi)) body->activate(true);
    }
}

std::vector<TriggerTracker::Contact> PhysicsScene::step(double dt) {
    sync();
    if (!(dt > 0.0)) return {};
    int steps = static_cast<int>(std::ceil(dt / internalStep - 1e-9));
    steps = std::clamp(steps, 1, std::max(1, maxSubSteps));
    auto h = static_cast<btScalar>(dt / steps);
    gDeactivationTime = sleepTime;
    for (BodyRecord& r : bodies_) r.activeAtStepStart = r.body && r.body->collisionObject()->isActive();
    for (int i = 0; i < steps; ++i) {
        float fraction = static_cast<float>(i + 1) / static_cast<float>(steps);
        for (BodyRecord& r : bodies_)
            if (r.body && r.body->kind() == PhysicsBody::Kind::Kinematic) r.body->advanceKinematic(fraction);
        applyForces();
        world_.stepSimulation(h, 0, h);
    }
    for (BodyRecord& r : bodies_) r.rigidbody->force_ = glm::vec3(0.0f);
    writeBack();
    aabbsStale_ = true;
    return triggers_.update(dispatcher_);
}

// Bullet clears forces after every sub-step, so a force of the fixed step is given again
// to each of them.
void PhysicsScene::applyForces() {
    for (BodyRecord& r : bodies_) {
        btRigidBody* body = r.body ? r.body->rigid() : nullptr;
        if (!body || r.body->kind() != PhysicsBody::Kind::Dynamic || r.rigidbody->force_ == glm::vec3(0.0f)) continue;
        body->applyCentralForce(toBt(r.rigidbody->force_));
    }
}

void PhysicsScene::writeBack() {
    for (BodyRecord& r : bodies_) {
        btRigidBody* body = r.body ? r.body->rigid() : nullptr;
        if (!body || r.body->kind() != PhysicsBody::Kind::Dynamic) continue;
        if (!r.activeAtStepStart && !body->isActive()) continue;
        btTransform frame = r.body->frame();
        Transform& t = r.rigidbody->transform();
        t.setPosition(toGlm(frame.getOrigin()));
        if (!r.settings.freezeRotation) t.setRotation(toGlm(frame.getRotation()));
        r.seenChanges = t.changeCount();
    }
}

bool PhysicsScene::rayTest(const glm::vec3& from, const glm::vec3& to, RaycastHit& hit, bool hitTriggers) {
    sync();
    if (aabbsStale_) {
        world_.updateAabbs();
        aabbsStale_ = false;
    }
    if (from == to) return false;
    NearestHit result(toBt(from), toBt(to), hitTriggers);
    world_.rayTest(toBt(from), toBt(to), result);
    if (!result.hasHit()) return false;
    PhysicsBody* body = PhysicsBody::of(result.m_collisionObject);
    if (!body) return false;
    hit.point = toGlm(result.m_hitPointWorld);
    hit.normal = glm::normalize(toGlm(result.m_hitNormalWorld));
    hit.distance = result.m_closestHitFraction * glm::length(to - from);
    hit.collider = body->colliderAt(result.childIndex);
    hit.object = hit.collider ? &hit.collider->gameObject() : &body->object();
    return true;
}

}  // namespace hoyo

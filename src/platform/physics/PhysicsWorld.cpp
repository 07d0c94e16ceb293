#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"

namespace hoyo {
namespace {

// Stands in for an endless ray, far beyond any course, without infinities in Bullet.
constexpr float kFarthest = 1.0e6f;

}  // namespace

PhysicsWorld::PhysicsWorld() : scene_(std::make_unique<PhysicsScene>()) {}

PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::gravity() const { return scene_->gravity(); }
void PhysicsWorld::setGravity(const glm::vec3& gravity) { scene_->setGravity(gravity); }
double PhysicsWorld::internalStep() const { return scene_->internalStep; }
void PhysicsWorld::setInternalStep(double seconds) {
    if (seconds > 0.0 && std::isfinite(seconds)) scene_->internalStep = seconds;
}
int PhysicsWorld::maxSubSteps() const { return scene_->maxSubSteps; }
void PhysicsWorld::setMaxSubSteps(int steps) { scene_->maxSubSteps = std::max(1, steps); }
float PhysicsWorld::sleepTime() const { return scene_->sleepTime; }
void PhysicsWorld::setSleepTime(float seconds) { scene_->sleepTime = std::max(0.0f, seconds); }

bool PhysicsWorld::raycast(const Ray& ray, float maxDistance, RaycastHit& hit, bool hitTriggers) {
    float length = glm::length(ray.direction);
    if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance > 0.0f)) return false;
    float distance = std::min(maxDistance, kFarthest);
    glm::vec3 to = ray.origin + ray.direction / length * distance;
    return scene_->rayTest(ray.origin, to, hit, hitTriggers);
}

bool PhysicsWorld::linecast(glm::vec3 from, glm::vec3 to, RaycastHit& hit, bool hitTriggers) {
    return scene_->rayTest(from, to, hit, hitTriggers);
}

Collider* PhysicsWorld::colliderOf(const GameObject& object) {
    for (Collider* c : object.getComponents<Collider>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

void PhysicsWorld::adopt(World& world) {
    adopted_ = &world;
    for (Rigidbody* body : world.findObjectsOfType<Rigidbody>())
        if (body->isActiveAndEnabled() && !body->destroyed()) add(*body);
    for (Collider* collider : world.findObjectsOfType<Collider>())
        if (collider->isActiveAndEnabled() && !collider->destroyed()) add(*collider);
}

void PhysicsWorld::fixedStep(World& world, double dt) {
    if (adopted_ != &world) adopt(world);
    for (const TriggerTracker::Contact& c : scene_->step(dt)) {
        if (!c.trigger || !c.other) continue;
        if (c.begins) {
            world.sendTriggerEnter(*c.trigger, *c.other);
            if (c.trigger && c.other) world.sendTriggerEnter(*c.other, *c.trigger);
        } else {
            world.sendTriggerExit(*c.trigger, *c.other);
            if (c.trigger && c.other) world.sendTriggerExit(*c.other, *c.trigger);
        }
    }
}

void PhysicsWorld::objectDestroyed(GameObject& object) {
    bool held = !scene_->empty();
    scene_->removeObject(object);
    if (held) restartIfEmpty();
}

void PhysicsWorld::add(Collider& collider) { scene_->add(collider); }
void PhysicsWorld::remove(Collider& collider) {
    bool held = !scene_->empty();
    scene_->remove(collider);
    if (held) restartIfEmpty();
}
void PhysicsWorld::add(Rigidbody& body) { scene_->add(body); }
void PhysicsWorld::remove(Rigidbody& body) {
    bool held = !scene_->empty();
    scene_->remove(body);
    if (held) restartIfEmpty();
}

// Bullet's broadphase keeps its tree, ids and pair order from everything it has held, so
// a level loaded again in the same run would roll a hair differently from its first load
// (and from a replay in a new process). When the last one leaves, it starts afresh (once:
// the many objects of a scene without physics must not each build a new Bullet world).
void PhysicsWorld::restartIfEmpty() {
    if (!scene_->empty()) return;
    glm::vec3 gravity = scene_->gravity();
    auto internalStep = scene_->internalStep;
    auto maxSubSteps = scene_->maxSubSteps;
    auto sleepTime = scene_->sleepTime;
    scene_.reset();  // before the new one: never two Bullet worlds' pools at once
    scene_ = std::make_unique<PhysicsScene>();
    scene_->setGravity(gravity);
    scene_->internalStep = internalStep;
    scene_->maxSubSteps = maxSubSteps;
    scene_->sleepTime = sleepTime;
}

}  // namespace hoyo

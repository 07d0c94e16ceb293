/*
 * Turns Bullet's contact manifolds into begin and end contacts by comparing two sorted lists of
 * pairs. update() gets the present overlaps from touchingNow(), takes the differences against
 * touching_ both ways, and keeps the new list for the next call. Order comes from body serials
 * rather than from Bullet's manifold order.
 */
#include "platform/physics/TriggerTracker.h"

#include <algorithm>

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "platform/physics/PhysicsBody.h"

namespace hoyo {
namespace {

bool overlapping(const btPersistentManifold& manifold) {
    for (int i = 0; i < manifold.getNumContacts(); ++i)
        if (manifold.getContactPoint(i).getDistance() < 0.0f) return true;
    return false;
}

}  // namespace

std::vector<TriggerTracker::Pair> TriggerTracker::touchingNow(btDispatcher& dispatcher) const {
    std::vector<Pair> now;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        PhysicsBody* a = PhysicsBody::of(m->getBody0());
        PhysicsBody* b = PhysicsBody::of(m->getBody1());
        if (!a || !b) continue;
        // After the swap a is the trigger if there is one; if b is still a trigger both are, and
        // the pair is dropped.
        if (b->kind() == PhysicsBody::Kind::Trigger) std::swap(a, b);
        if (a->kind() != PhysicsBody::Kind::Trigger || b->kind() == PhysicsBody::Kind::Trigger) continue;
        // A trigger riding on a body does not report that body.
        if (a->attachedTo() && a->attachedTo() == b->rigidbody()) continue;
        if (!overlapping(*m)) continue;
        now.push_back({a->serial(), b->serial(), Ref<GameObject>(a->object()), Ref<GameObject>(b->object())});
    }
    auto key = [](const Pair& p) { return std::pair(p.trigger, p.other); };
    std::sort(now.begin(), now.end(), [&](const Pair& x, const Pair& y) { return key(x) < key(y); });
    // One pair may have several manifolds. A second copy would survive set_difference and report a
    // beginning for an overlap already known.
    now.erase(std::unique(now.begin(), now.end(), [&](const Pair& x, const Pair& y) { return key(x) == key(y); }),
              now.end());
    return now;
}

std::vector<TriggerTracker::Contact> TriggerTracker::update(btDispatcher& dispatcher) {
    std::vector<Pair> now = touchingNow(dispatcher);
    auto less = [](const Pair& x, const Pair& y) { return std::pair(x.trigger, x.other) < std::pair(y.trigger, y.other); };
    std::vector<Pair> ended, began;
    std::set_difference(touching_.begin(), touching_.end(), now.begin(), now.end(), std::back_inserter(ended), less);
    std::set_difference(now.begin(), now.end(), touching_.begin(), touching_.end(), std::back_inserter(began), less);
    // Moved only after both differences, which still read the two lists.
    touching_ = std::move(now);
    std::vector<Contact> contacts;
    for (const Pair& p : ended) contacts.push_back({false, p.triggerObject, p.otherObject});
    for (const Pair& p : began) contacts.push_back({true, p.triggerObject, p.otherObject});
    return contacts;
}

void TriggerTracker::forget(std::uint64_t serial) {
    // Erasing keeps the remaining order, so touching_ stays sorted as set_difference needs.
    std::erase_if(touching_, [&](const Pair& p) { return p.trigger == serial || p.other == serial; });
}

}  // namespace hoyo

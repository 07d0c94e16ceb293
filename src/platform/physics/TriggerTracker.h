#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class btDispatcher;

namespace hoyo {

// Follows which bodies overlap which triggers from one step to the next, and turns the
// differences into begin and end contacts.
class TriggerTracker {
public:
    struct Contact {
        bool begins = false;
        Ref<GameObject> trigger;
        Ref<GameObject> other;
    };

    // This step's changes: ends first, then beginnings, each in a fixed order.
    std::vector<Contact> update(btDispatcher& dispatcher);
    // A body left the simulation: its overlaps end without a contact.
    void forget(std::uint64_t serial);

private:
    struct Pair {
        std::uint64_t trigger = 0;
        std::uint64_t other = 0;
        Ref<GameObject> triggerObject;
        Ref<GameObject> otherObject;
    };

    std::vector<Pair> touchingNow(btDispatcher& dispatcher) const;

    std::vector<Pair> touching_;  // sorted by (trigger, other)
};

}  // namespace hoyo

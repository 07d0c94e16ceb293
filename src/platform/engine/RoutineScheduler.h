#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Routine.h"

namespace hoyo {

class Component;

// Runs the timed sequences of all components. A routine belongs to the component that
// started it and ends silently once that component is destroyed, disabled with its
// object deactivated, or stops its routines.
class RoutineScheduler {
public:
    enum class Phase { AfterUpdate, EndOfFrame };

    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. Returns its finished flag.
    std::shared_ptr<bool> start(Component& owner, Routine routine, double now);
    void resume(Phase phase, double now);
    void beginFrame(std::int64_t frame) { frame_ = frame; }
    void stopOwnedBy(const Component* owner);
    void stopAll();
    std::size_t running() const { return entries_.size(); }

private:
    struct Entry {
        Routine::Handle handle;
        Component* owner;
        std::weak_ptr<char> ownerLife;
    };
    // Resumes once; false when the routine has ended and its handle is freed.
    bool step(Routine::Handle h, Component* owner, double now);
    bool ownerGone(const Entry& e) const;
    void prune();

    std::vector<Entry> entries_;
    std::vector<Routine::Handle> running_;  // the resume stack: a routine and the ones awaiting it
    std::int64_t frame_ = 0;
    int depth_ = 0;  // > 0 while resuming; removals then wait for prune()
    bool dirty_ = false;
};

}  // namespace hoyo

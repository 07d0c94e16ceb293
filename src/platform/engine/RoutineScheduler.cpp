/*
 * Drives coroutines from their first run to the freeing of their frames. Starting one stores an
 * entry and steps it to its first wait; each later phase steps the entries whose wait is due.
 * Awaiting a child starts it through the thread's current scheduler and makes the parent poll the
 * child's finished flag. Ended entries keep their slot with an empty handle until no resume is in
 * progress, because the loops rely on stable indices.
 */
#include "platform/engine/RoutineScheduler.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace hoyo {
namespace {

// The routine being resumed, so that a routine awaiting another can start it under the
// same owner.
struct Current {
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    double now = 0.0;
};
thread_local Current current;

// The flag lives outside the coroutine frame, so whoever holds it can still read it afterwards.
// Failed and stopped routines set it too, which lets an awaiting parent go on.
void finish(Routine::Handle h) {
    *h.promise().finished = true;
    h.destroy();
}

}  // namespace

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    if (!current.scheduler || !current.owner) {
        Log::error("a routine awaited another outside the routine scheduler");
        return false;
    }
    parent.promise().wait = RoutineWait{};
    auto finished = current.scheduler->start(*current.owner, std::move(child), current.now);
    // The child ended without waiting; returning false continues the parent at once instead of a
    // frame later.
    if (*finished) return false;
    parent.promise().wait.kind = RoutineWait::Kind::Until;
    parent.promise().wait.ready = [finished] { return *finished; };
    return true;
}

RoutineScheduler::~RoutineScheduler() { stopAll(); }

std::shared_ptr<bool> RoutineScheduler::start(Component& owner, Routine routine, double now) {
    Routine::Handle h = routine.release();
    // An empty routine counts as finished, so awaiting it does not block.
    if (!h) return std::make_shared<bool>(true);
    auto finished = h.promise().finished;
    Entry e{h, &owner, owner.lifeToken()};
    if (ownerGone(e)) {
        Log::warning("a timed sequence was started on an inactive or destroyed object and does not run");
        finish(h);
        return finished;
    }
    entries_.push_back(e);
    // An index, not a reference: the step may start further routines, and growing the vector moves
    // its entries.
    std::size_t index = entries_.size() - 1;
    if (!step(h, &owner, now)) {
        entries_[index].handle = {};
        dirty_ = true;
        if (depth_ == 0) prune();
    }
    return finished;
}

bool RoutineScheduler::ownerGone(const Entry& e) const {
    // The life token must be tested first, since the owner pointer dangles once the component is
    // destroyed.
    return e.ownerLife.expired() || !e.owner->gameObject().activeInHierarchy();
}

bool RoutineScheduler::step(Routine::Handle h, Component* owner, double now) {
    // Steps nest when a routine starts another, so the outer context is put back afterwards.
    Current saved = current;
    current = Current{this, owner, now};
    ++depth_;
    running_.push_back(h);
    h.resume();
    running_.pop_back();
    --depth_;
    current = saved;
    auto& promise = h.promise();
    // An exception ends this routine alone; it is logged here and does not reach the parent.
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& ex) {
            Log::error(str("a timed sequence failed: ", ex.what()));
        } catch (...) {
            Log::error("a timed sequence failed");
        }
    }
    if (h.done() || promise.cancelled || promise.error) {
        finish(h);
        return false;
    }
    RoutineWait& w = promise.wait;
    // A new wait arrives unarmed. Arming it once fixes its starting point: 1.5 seconds requested
    // at time 4.0 gives 5.5.
    if (!w.armed) {
        w.resumeAt = now + w.seconds;
        w.frame = frame_;
        w.armed = true;
    }
    return true;
}

void RoutineScheduler::resume(Phase phase, double now) {
    // Holds back pruning during the pass. Entries appended by a step lie beyond n and are first
    // examined in the next pass.
    ++depth_;
    std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Routine::Handle h = entries_[i].handle;
        if (!h) continue;
        if (ownerGone(entries_[i])) {
            finish(h);
            entries_[i].handle = {};
            dirty_ = true;
            continue;
        }
        RoutineWait& w = h.promise().wait;
        bool due = false;
        switch (w.kind) {
            case RoutineWait::Kind::Seconds: due = phase == Phase::AfterUpdate && now + 1e-9 >= w.resumeAt; break;
            // A wait begun in frame 7 is not due until frame 8, even if frame 7's update phase is
            // still to come.
            case RoutineWait::Kind::NextFrame: due = phase == Phase::AfterUpdate && frame_ > w.frame; break;
            case RoutineWait::Kind::EndOfFrame: due = phase == Phase::EndOfFrame; break;
            case RoutineWait::Kind::Until: due = phase == Phase::AfterUpdate && w.ready && w.ready(); break;
            case RoutineWait::Kind::None: due = true; break;
        }
        if (due && !step(h, entries_[i].owner, now)) {
            // Entries started meanwhile were appended, so index i still names this one.
            if (entries_[i].handle == h) entries_[i].handle = {};
            dirty_ = true;
        }
    }
    --depth_;
    if (depth_ == 0) prune();
}

void RoutineScheduler::stopOwnedBy(const Component* owner) {
    for (auto& e : entries_) {
        if (!e.handle || e.owner != owner) continue;
        Routine::Handle h = e.handle;
        e.handle = {};
        dirty_ = true;
        // A coroutine on the resume stack is still executing or awaiting a nested step, so its
        // frame cannot be destroyed yet.
        if (std::find(running_.begin(), running_.end(), h) != running_.end())
            h.promise().cancelled = true;  // step() frees it when it suspends
        else
            finish(h);
    }
    if (depth_ == 0) prune();
}

void RoutineScheduler::stopAll() {
    for (auto& e : entries_)
        if (e.handle) finish(e.handle);
    entries_.clear();
}

void RoutineScheduler::prune() {
    if (!dirty_) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.handle; }),
                   entries_.end());
    dirty_ = false;
}

}  // namespace hoyo

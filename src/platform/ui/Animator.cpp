/*
 * Steps a state machine in each late update and writes the current clip's scale and alpha to the
 * object. `advance` adds the time, takes the transitions that are ready and applies the state it
 * ends in, while `play` and `setController` jump straight to a state through `enter`. `current_`
 * points into the controller's own state list, so it is valid only as long as `controller_` holds
 * that controller.
 */
#include "platform/ui/Animator.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/ui/CanvasGroup.h"

namespace hoyo::ui {
namespace {

// Caps the transitions taken in one step, so states that lead into each other without
// any time passing cannot spin forever.
constexpr int kMaxTransitionsPerStep = 16;

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) : controller_(std::move(controller)) {
    // Picks the state without applying it; `awake` writes the first pose.
    if (controller_) current_ = controller_->state(controller_->defaultState());
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    triggers_.clear();
    // The old pointer led into the previous controller, which may have been freed by the
    // assignment above.
    current_ = nullptr;
    time_ = 0.0f;
    if (controller_)
        if (const auto* s = controller_->state(controller_->defaultState())) enter(*s, 0.0f);
}

void Animator::awake() {
    if (current_) apply();
}

void Animator::onEnable() {
    // Writes the default state's pose, which `onDisable` selected but did not apply.
    if (current_) apply();
}

// Leaves the pose alone: this also runs while the object is being destroyed.
void Animator::onDisable() {
    triggers_.clear();
    time_ = 0.0f;
    current_ = controller_ ? controller_->state(controller_->defaultState()) : nullptr;
}

const std::string& Animator::currentStateName() const {
    // The function returns a reference, so the empty name needs an object that outlives the call.
    static const std::string none;
    return current_ ? current_->name : none;
}

void Animator::play(const std::string& state) {
    const AnimatorController::State* s = controller_ ? controller_->state(state) : nullptr;
    if (!s) {
        Log::warning(str("animator of ", gameObject().name(), " has no state \"", state, "\""));
        return;
    }
    // Pending triggers survive the jump and can move the machine on at the next `advance`.
    enter(*s, 0.0f);
}

float Animator::clipLength(const std::string& state) const {
    const AnimatorController::State* s = controller_ ? controller_->state(state) : nullptr;
    return s ? s->length() : 0.0f;
}

float Animator::normalizedTime() const {
    float length = current_ ? current_->length() : 0.0f;
    return length > 0.0f ? time_ / length : 0.0f;
}

void Animator::lateUpdate() {
    const Time& t = world().time();
    advance(updateMode == UpdateMode::UnscaledTime ? t.unscaledDeltaTime() : t.deltaTime());
}

void Animator::advance(float seconds) {
    if (!current_ || seconds <= 0.0f) return;
    time_ += seconds * current_->speed;
    for (int i = 0; i < kMaxTransitionsPerStep; ++i) {
        const AnimatorController::Transition* t = readyTransition();
        if (!t) break;
        // Time past the exit point carries over so that chained clips lose none: a 0.5 s clip with
        // exit time 1, left at 0.6, starts the next state at 0.1. This must come before `current_`
        // changes, as it uses the length of the state being left. Without an exit time the next
        // state starts at 0.
        float carry = t->hasExitTime ? std::max(0.0f, time_ - t->exitTime * current_->length()) : 0.0f;
        // Used up before the next pass, so one trigger drives one transition even if the next
        // state waits for the same name.
        if (!t->trigger.empty()) triggers_.erase(t->trigger);
        // The builder checks that every destination exists, so this lookup does not give null; the
        // next pass dereferences the result.
        current_ = controller_->state(t->destination);
        time_ = carry;
    }
    // Applied once after the loop, so states merely passed through in this step never show.
    apply();
}

const AnimatorController::Transition* Animator::readyTransition() const {
    for (const auto& t : current_->transitions) {
        bool triggered = t.trigger.empty() || triggers_.count(t.trigger) != 0;
        // `time_` is not wrapped for looping clips, so an exit time of 2 waits for two passes. A
        // state without a clip has length 0 and reaches its exit time at once.
        bool timeReached = !t.hasExitTime || time_ >= t.exitTime * current_->length();
        if (triggered && timeReached) return &t;
    }
    return nullptr;
}

void Animator::enter(const AnimatorController::State& state, float time) {
    current_ = &state;
    time_ = time;
    apply();
}

void Animator::apply() {
    // A state without a clip leaves the previous pose on the object.
    if (!current_ || !current_->clip || destroyed()) return;
    const AnimationClip& clip = *current_->clip;
    if (auto s = clip.scaleAt(time_)) {
        glm::vec3 scale = transform().localScale();
        transform().setLocalScale({*s, *s, scale.z});
    }
    if (auto a = clip.alphaAt(time_)) {
        auto* group = getComponent<CanvasGroup>();
        if (!group) group = &gameObject().addComponent<CanvasGroup>();
        group->alpha = *a;
    }
}

}  // namespace hoyo::ui

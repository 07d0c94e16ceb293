/*
 * Collects states and transitions, then checks them and assembles the finished controller in
 * `build`. Transitions wait in a pending list until then, so one may name a state that is added
 * later. The chaining calls check nothing themselves; `build` throws std::invalid_argument at the
 * first inconsistency it meets. It works on a copy, so the builder can be extended and built
 * again.
 */
#include "platform/ui/AnimatorControllerBuilder.h"

#include <algorithm>
#include <stdexcept>

namespace hoyo::ui {

AnimatorControllerBuilder& AnimatorControllerBuilder::state(const std::string& name, std::optional<AnimationClip> clip,
                                                            float speed) {
    AnimatorController::State s;
    s.name = name;
    s.clip = std::move(clip);
    s.speed = speed;
    controller_.states_.push_back(std::move(s));
    // The first state added becomes the default unless one was named before; `defaultState` wins
    // whether it is called earlier or later.
    if (controller_.defaultState_.empty()) controller_.defaultState_ = name;
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::defaultState(const std::string& name) {
    controller_.defaultState_ = name;
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::onTrigger(const std::string& from, const std::string& trigger,
                                                                const std::string& to) {
    // With the exit time switched off, the 1.0f is ignored and the trigger alone decides.
    return transition(from, {to, trigger, false, 1.0f});
}

AnimatorControllerBuilder& AnimatorControllerBuilder::atEnd(const std::string& from, const std::string& to, float exitTime) {
    // The empty trigger leaves time as the only condition: an exit time of 0.5 on a 2 s clip
    // leaves once the state time reaches 1 s.
    return transition(from, {to, "", true, exitTime});
}

AnimatorControllerBuilder& AnimatorControllerBuilder::transition(const std::string& from,
                                                                 AnimatorController::Transition transition) {
    transitions_.push_back({from, std::move(transition)});
    return *this;
}

std::shared_ptr<const AnimatorController> AnimatorControllerBuilder::build() const {
    // The copied states have no transitions yet. They are attached to the copy below, so a second
    // `build` does not add them twice.
    auto controller = std::make_shared<AnimatorController>(controller_);
    auto& states = controller->states_;
    // Lookup by name stops at the first match, so a second state with the same name could never be
    // reached.
    for (std::size_t i = 0; i < states.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (states[i].name == states[j].name)
                throw std::invalid_argument("animator state \"" + states[i].name + "\" is defined twice");
    if (states.empty()) throw std::invalid_argument("an animator controller needs at least one state");
    // Without this check an animator would start with no current state and never move.
    if (!controller->state(controller->defaultState_))
        throw std::invalid_argument("the default animator state \"" + controller->defaultState_ + "\" does not exist");
    for (const Pending& p : transitions_) {
        if (!controller->state(p.transition.destination))
            throw std::invalid_argument("animator transition from \"" + p.from + "\" goes to the unknown state \"" +
                                        p.transition.destination + "\"");
        // Such a transition would be ready as soon as its state is entered, so the state could
        // never last.
        if (p.transition.trigger.empty() && !p.transition.hasExitTime)
            throw std::invalid_argument("animator transition from \"" + p.from + "\" to \"" + p.transition.destination +
                                        "\" has neither a trigger nor an exit time");
        auto from = std::find_if(states.begin(), states.end(), [&](const auto& s) { return s.name == p.from; });
        if (from == states.end())
            throw std::invalid_argument("animator transition from the unknown state \"" + p.from + "\"");
        // Keeps the order in which the transitions were added, which decides between several that
        // are ready at once.
        from->transitions.push_back(p.transition);
    }
    return controller;
}

}  // namespace hoyo::ui

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/AnimatorController.h"

namespace hoyo::ui {

// Describes a state machine as data:
//   AnimatorControllerBuilder()
//       .state("Idle").state("Showing", popIn).state("Showed")
//       .onTrigger("Idle", "show", "Showing").atEnd("Showing", "Showed")
//       .build();
// The first state added is the default unless defaultState() names another. build()
// throws std::invalid_argument naming the fault (a duplicate state, a transition to or
// from an unknown state, a transition with neither trigger nor exit time).
class AnimatorControllerBuilder {
public:
    AnimatorControllerBuilder& state(const std::string& name, std::optional<AnimationClip> clip = std::nullopt,
                                     float speed = 1.0f);
    AnimatorControllerBuilder& defaultState(const std::string& name);
    AnimatorControllerBuilder& onTrigger(const std::string& from, const std::string& trigger, const std::string& to);
    // When the clip of `from` has played `exitTime` of its length.
    AnimatorControllerBuilder& atEnd(const std::string& from, const std::string& to, float exitTime = 1.0f);
    AnimatorControllerBuilder& transition(const std::string& from, AnimatorController::Transition transition);

    std::shared_ptr<const AnimatorController> build() const;

private:
    struct Pending {
        std::string from;
        AnimatorController::Transition transition;
    };
    AnimatorController controller_;
    std::vector<Pending> transitions_;
};

}  // namespace hoyo::ui

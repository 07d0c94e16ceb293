#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AnimationClip.h"

namespace hoyo::ui {

// The states and transitions of an animation state machine, shared by the animators
// that use it. Built and checked by AnimatorControllerBuilder.
class AnimatorController {
public:
    struct Transition {
        std::string destination;
        std::string trigger;       // empty: no trigger needed
        bool hasExitTime = false;  // also wait until the clip has played this far
        float exitTime = 1.0f;     // fraction of the clip's length
    };
    struct State {
        std::string name;
        std::optional<AnimationClip> clip;
        float speed = 1.0f;
        std::vector<Transition> transitions;  // the first one whose conditions hold is taken

        float length() const { return clip ? clip->length : 0.0f; }
    };

    const State* state(const std::string& name) const;
    const std::string& defaultState() const { return defaultState_; }
    const std::vector<State>& states() const { return states_; }

private:
    friend class AnimatorControllerBuilder;
    std::vector<State> states_;
    std::string defaultState_;
};

}  // namespace hoyo::ui

/*
 * Finds a state by linear scan; the first match wins and an unknown name gives null.
 */
#include "platform/ui/AnimatorController.h"

namespace hoyo::ui {

const AnimatorController::State* AnimatorController::state(const std::string& name) const {
    for (const State& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace hoyo::ui

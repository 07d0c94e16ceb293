#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/AnimatorController.h"

namespace hoyo::ui {

// Runs an animation state machine on its object: the current state's clip sets the
// element's scale and its canvas group's alpha (a group is added when a clip fades).
// It steps after the frame's updates with game time, so a time scale of 0 freezes it
// (state, clip and pending triggers alike); UnscaledTime makes it run on regardless.
// A trigger stays set until a transition of the current state uses it or it is reset.
// The machine has one layer; the state queries are about it.
class Animator : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    UpdateMode updateMode = UpdateMode::Normal;

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    // Starts the machine over in the controller's default state.
    void setController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    void setTrigger(const std::string& name) { triggers_.insert(name); }
    void resetTrigger(const std::string& name) { triggers_.erase(name); }
    bool isTriggerSet(const std::string& name) const { return triggers_.count(name) != 0; }

    // Empty while there is no controller.
    const std::string& currentStateName() const;
    bool isInState(const std::string& name) const { return current_ && current_->name == name; }
    // Jumps to the state's start at once; an unknown name logs a warning and changes nothing.
    void play(const std::string& state);
    // The length in seconds of the state's clip; 0 for a state without one or an unknown one.
    float clipLength(const std::string& state) const;
    float stateTime() const { return time_; }
    // Time in the state as a fraction of its clip's length (0 without a clip).
    float normalizedTime() const;

    // Moves the machine on by `seconds` and applies the clip; nothing happens at 0.
    void advance(float seconds);

    void awake() override;
    void onEnable() override;
    // A deactivated machine starts over in its default state, triggers cleared, when it is
    // next active, so a dialog that is hidden and shown again plays its opening again.
    void onDisable() override;
    void lateUpdate() override;

private:
    const AnimatorController::Transition* readyTransition() const;
    void enter(const AnimatorController::State& state, float time);
    void apply();

    std::shared_ptr<const AnimatorController> controller_;
    const AnimatorController::State* current_ = nullptr;
    float time_ = 0.0f;
    std::set<std::string> triggers_;
};

}  // namespace hoyo::ui

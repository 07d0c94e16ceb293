#pragma once

#include <memory>
#include <optional>

#include "platform/ui/AnimationClip.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/AnimatorControllerBuilder.h"

namespace hoyo::ui {

// The state machine every dialog uses:
//   "Idle" --trigger "show"--> "Showing" --clip end--> "Showed"
//   "Showed" --trigger "hide"--> "Hiding" --clip end--> "Hidden"
// A dialog says which clips it has; a state without a clip is passed through at once.
// Idle holds the first pose of the showing clip (so a dialog is not seen before it
// pops in), Showed full size and opacity, Hidden the last pose of the hiding clip.
class DialogAnimation {
public:
    struct Clips {
        std::optional<AnimationClip> showing;
        std::optional<AnimationClip> hiding;
    };

    // A pop-in and a fade-out of the given lengths in seconds; 0 leaves that clip out.
    static Clips standardClips(float showSeconds = 0.25f, float hideSeconds = 0.2f);
    // The builder with the five states filled in, for dialogs that add their own.
    static AnimatorControllerBuilder builder(const Clips& clips);
    static std::shared_ptr<const AnimatorController> controller(const Clips& clips);
    static std::shared_ptr<const AnimatorController> controller() { return controller(standardClips()); }
};

}  // namespace hoyo::ui

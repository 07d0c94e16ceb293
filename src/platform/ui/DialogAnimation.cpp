/*
 * Builds the dialog state machine from up to two clips, deriving the resting poses from the clips'
 * own ends so that no state change makes the dialog jump. The clips pass through builder(), and
 * controller() finishes its result.
 */
#include "platform/ui/DialogAnimation.h"

namespace hoyo::ui {

DialogAnimation::Clips DialogAnimation::standardClips(float showSeconds, float hideSeconds) {
    Clips clips;
    if (showSeconds > 0.0f) clips.showing = AnimationClip::popIn("Showing", showSeconds);
    if (hideSeconds > 0.0f) clips.hiding = AnimationClip::fadeOut("Hiding", hideSeconds);
    return clips;
}

AnimatorControllerBuilder DialogAnimation::builder(const Clips& clips) {
    std::optional<AnimationClip> idle;
    if (clips.showing)
        idle = AnimationClip::pose("Idle", clips.showing->scaleAt(0.0f).value_or(1.0f), clips.showing->alphaAt(0.0f).value_or(1.0f));
    // The pose at the clip's full length is its last one. Without a hiding clip, or without an
    // alpha track in it, Hidden falls back to alpha 0, so the dialog still ends invisible.
    float endOfHiding = clips.hiding ? clips.hiding->length : 0.0f;
    AnimationClip hidden = AnimationClip::pose(
        "Hidden", clips.hiding ? clips.hiding->scaleAt(endOfHiding).value_or(1.0f) : 1.0f,
        clips.hiding ? clips.hiding->alphaAt(endOfHiding).value_or(0.0f) : 0.0f);
    // Only Showed has a transition on "hide", so a dialog always reaches Showed before Hiding.
    AnimatorControllerBuilder b;
    b.state("Idle", idle)
        .state("Showing", clips.showing)
        .state("Showed", AnimationClip::pose("Showed", 1.0f, 1.0f))
        .state("Hiding", clips.hiding)
        .state("Hidden", hidden)
        .onTrigger("Idle", "show", "Showing")
        .atEnd("Showing", "Showed")
        .onTrigger("Showed", "hide", "Hiding")
        .atEnd("Hiding", "Hidden");
    return b;
}

std::shared_ptr<const AnimatorController> DialogAnimation::controller(const Clips& clips) { return builder(clips).build(); }

}  // namespace hoyo::ui

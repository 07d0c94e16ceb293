/*
 * Evaluates keyframe curves and builds three ready-made clips. The builders only fill in keys and
 * a length; sampling walks the keys in order and relies on their being sorted by time.
 */
#include "platform/ui/AnimationClip.h"

#include <cmath>

namespace hoyo::ui {

std::optional<float> AnimationClip::sample(const std::vector<Key>& keys, float time) const {
    if (keys.empty()) return std::nullopt;
    // Negative times become 0 first because fmod keeps the sign of its left operand, and a zero
    // length would give NaN. With length 2, time 5 is sampled at 1.
    if (loop && length > 0.0f) time = std::fmod(std::fmax(time, 0.0f), length);
    if (time <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (time <= b.time) {
            float span = b.time - a.time;
            float t = span > 0.0f ? (time - a.time) / span : 1.0f;
            return a.value + (b.value - a.value) * t;
        }
    }
    return keys.back().value;
}

AnimationClip AnimationClip::popIn(std::string name, float length, float fromScale) {
    AnimationClip clip;
    clip.name = std::move(name);
    clip.length = length;
    // With length 1 and `fromScale` 0.6, time 0.35 is halfway to the 1.06 peak and gives 0.83.
    clip.scale = {{0.0f, fromScale}, {length * 0.7f, 1.06f}, {length, 1.0f}};
    clip.alpha = {{0.0f, 0.0f}, {length * 0.5f, 1.0f}};
    return clip;
}

AnimationClip AnimationClip::fadeOut(std::string name, float length, float toScale) {
    AnimationClip clip;
    clip.name = std::move(name);
    clip.length = length;
    clip.scale = {{0.0f, 1.0f}, {length, toScale}};
    clip.alpha = {{0.0f, 1.0f}, {length, 0.0f}};
    return clip;
}

AnimationClip AnimationClip::pose(std::string name, float scale, float alpha) {
    AnimationClip clip;
    clip.name = std::move(name);
    // A single key gives the same value at every time.
    clip.scale = {{0.0f, scale}};
    clip.alpha = {{0.0f, alpha}};
    return clip;
}

}  // namespace hoyo::ui

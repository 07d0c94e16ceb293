#pragma once

#include <optional>
#include <string>
#include <vector>

namespace hoyo::ui {

// A short animation of a UI element: its uniform scale (x and y of its Transform) and
// the alpha of its canvas group, each a list of keys interpolated linearly. A curve with
// no keys leaves its property alone. Times past the end hold the last key unless the clip
// loops.
class AnimationClip {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
    };

    std::string name;
    float length = 0.0f;  // seconds
    bool loop = false;
    std::vector<Key> scale;
    std::vector<Key> alpha;

    std::optional<float> scaleAt(float time) const { return sample(scale, time); }
    std::optional<float> alphaAt(float time) const { return sample(alpha, time); }

    // A dialog appearing: grows from `fromScale` past full size and settles, fading in.
    static AnimationClip popIn(std::string name, float length, float fromScale = 0.6f);
    // A dialog leaving: shrinks a little while it fades out.
    static AnimationClip fadeOut(std::string name, float length, float toScale = 0.85f);
    // A still pose of zero length.
    static AnimationClip pose(std::string name, float scale, float alpha);

private:
    std::optional<float> sample(const std::vector<Key>& keys, float time) const;
};

}  // namespace hoyo::ui

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hoyo {

// The game's sounds by name, synthesised by code so no sound file of unclear origin ships
// with the game: "hit_soft", "hit_hard", "click", "win", "lose", "splash", "star1",
// "star2", "star3", "border" and the loop "music". Each is made the first time it is
// asked for, so start-up does not wait for sounds a run may never play.
class ClipLibrary {
public:
    // With `audible` false the clips keep their lengths but are silent, and cost nothing
    // to make (headless runs play no sound).
    static ClipLibrary synthesised(bool audible = true);

    void add(std::shared_ptr<const AudioClip> clip);
    void addRecipe(const std::string& name, std::function<AudioClip()> make);
    // Null, with an error line naming it, when there is no such clip.
    std::shared_ptr<const AudioClip> find(const std::string& name) const;
    std::vector<std::string> names() const;

private:
    mutable std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
    std::map<std::string, std::function<AudioClip()>> recipes_;
    bool audible_ = true;
};

}  // namespace hoyo

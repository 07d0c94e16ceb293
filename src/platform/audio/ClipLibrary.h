#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hoyo {

// The game's sounds by name. synthesised() makes them all at start-up, so no sound file
// of unclear origin ships with the game: "hit_soft", "hit_hard", "click", "win", "lose",
// "splash", "star1", "star2", "star3", "border" and the loop "music".
class ClipLibrary {
public:
    static ClipLibrary synthesised();

    void add(std::shared_ptr<const AudioClip> clip);
    // Null, with an error line naming it, when there is no such clip.
    std::shared_ptr<const AudioClip> find(const std::string& name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
};

}  // namespace hoyo

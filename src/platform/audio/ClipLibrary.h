#pragma once

#include <chrono>
#include <functional>
#include <future>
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
    // Clips are heard only if this becomes true (the sound device opened): once it is known
    // to be false, clips are made silent, keeping their lengths, as for `audible` false. A
    // clip asked for before the answer has its length at once and its samples made when
    // they are first read (the device plays it: the answer is then known).
    void heardIf(std::shared_future<bool> deviceOpens);
    // Starts making a clip's samples on a worker thread now, so that a long one (the music)
    // is ready by the time it is played; find() gives the clip at once, with its length, and
    // reading its samples waits for them. The worker waits to know whether the clip will be
    // heard, so a run without sound never makes them.
    void prefetch(const std::string& name);
    // Null, with an error line naming it, when there is no such clip.
    std::shared_ptr<const AudioClip> find(const std::string& name) const;
    std::vector<std::string> names() const;

private:
    mutable std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
    std::map<std::string, std::function<AudioClip()>> recipes_;
    bool audible_ = true;
    std::shared_future<bool> heard_;
    // The clip of a recipe as the probe's answer stands: silent once it is "no device";
    // otherwise made now when that is known and `when` is deferred, else given with its
    // length while its samples are made on a worker (async) or when first read (deferred).
    std::shared_ptr<const AudioClip> make(const std::function<AudioClip()>& recipe, std::launch when) const;
};

}  // namespace hoyo

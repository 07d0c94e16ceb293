#pragma once

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudio.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"

namespace hoyo::test {

// An error line that holds every part, whatever the wording around them: tests pin what
// a line names, not its text.
inline bool errorLineWith(const LogCapture& log, std::initializer_list<std::string_view> parts) {
    for (const std::string& line : log.lines())
        if (line.starts_with("error: ") && std::all_of(parts.begin(), parts.end(), [&](std::string_view p) {
                return line.find(p) != std::string::npos;
            }))
            return true;
    return false;
}

// A headless world with an in-memory settings store, input and silent audio, for driving
// game components frame by frame.
class GameWorld : public ::testing::Test {
protected:
    GameWorld() : audio(world.time()) {
        world.setPrefs(&prefs);
        world.setService<Input>(&input);
        world.setService<Audio>(&audio);
    }
    // The audio goes before the world, so the world's sources must stop looking for it.
    ~GameWorld() override { world.setService<Audio>(nullptr); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.frame(1.0 / 60.0);
            input.clearFrameState();
        }
    }
    // A short beep on its own object, to see which sound a component played.
    AudioSource& source(const std::string& name) {
        auto clip = std::make_shared<AudioClip>(name, 1, 22050, std::vector<std::int16_t>(2205, 1000));
        auto& s = world.createObject(name).addComponent<AudioSource>();
        s.clip = clip;
        return s;
    }

    Prefs prefs;
    Input input;
    World world{WallClock::Mode::Manual};
    SilentAudio audio;
};

}  // namespace hoyo::test

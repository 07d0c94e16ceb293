/*
 * Drives AudioSource components through a World whose Audio service is a SilentAudio, so sounds
 * start and end by the world's time and no device is needed. The fixture registers the service,
 * source() makes an object with a clip, and run() steps frames. The tests then compare isPlaying()
 * and the number of live voices with the time that has passed.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudio.h"
#include "platform/engine/World.h"

namespace hoyo::test {
namespace {

// An eighth of a second is exact in binary, so frame times add up without rounding and a 0.5 s
// clip ends on exactly the fourth frame.
constexpr double kFrame = 0.125;

// Mono at 1000 samples a second, so 0.5 s becomes 500 zero samples. Only the length matters here.
std::shared_ptr<const AudioClip> clipOf(double seconds) {
    return std::make_shared<const AudioClip>("c", 1, 1000,
                                             std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000), 0));
}

class AudioSourceTest : public testing::Test {
protected:
    AudioSourceTest() { world.setService<Audio>(&audio); }
    // The audio goes before the world here, so the sources must not reach it as they go.
    ~AudioSourceTest() override { world.setService<Audio>(nullptr); }
    AudioSource& source(std::shared_ptr<const AudioClip> clip) {
        auto& s = world.createObject("speaker").addComponent<AudioSource>();
        s.clip = std::move(clip);
        return s;
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) world.frame(kFrame);
    }

    // Must stay above audio, which is built from this world's clock. Members are destroyed in
    // reverse, so the audio is gone while the world still exists.
    World world{WallClock::Mode::Manual};
    SilentAudio audio{world.time()};
};

TEST_F(AudioSourceTest, PlaysItsClipForItsLength) {
    AudioSource& s = source(clipOf(0.5));
    EXPECT_FALSE(s.isPlaying());
    s.play();
    // Three frames are 0.375 s of the 0.5 s clip. The fourth reaches 0.5, and a clip counts as
    // over at its length, not a frame later.
    run(3);
    EXPECT_TRUE(s.isPlaying());
    run(1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsAndStopEndsEverything) {
    AudioSource& s = source(clipOf(0.5));
    s.play();
    run(3);
    s.play();
    // 0.75 s have passed since the first play, beyond its end at 0.5, but the second began at
    // 0.375 and lasts until 0.875.
    run(3);
    EXPECT_TRUE(s.isPlaying()) << "the second play started the clip again";
    // The one-shot would last 2 s by itself, so zero voices below proves that stop() ends
    // one-shots as well as the clip.
    s.playOneShot(clipOf(2.0));
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio.voiceCount(), 0u);
}

TEST_F(AudioSourceTest, AOneShotPlaysOverTheClipWithoutReplacingIt) {
    auto main = clipOf(0.25);
    AudioSource& s = source(main);
    s.playOneShot(clipOf(1.0));
    EXPECT_EQ(s.clip, main);
    // The source's clip is never started. At 0.5 s a sound of its 0.25 s length would be over, so
    // what still plays is the 1 s one-shot, which ends after the next four frames.
    run(4);
    EXPECT_TRUE(s.isPlaying()) << "the one-shot still plays";
    run(4);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, LoopingMusicPlaysOnFromEnableUntilItsObjectGoes) {
    auto& holder = world.createObject("music");
    auto& s = holder.addComponent<AudioSource>();
    s.clip = clipOf(0.5);
    s.loop = true;
    s.playOnAwake = true;
    // play() is not called here. Switching the source off and on after its fields are set gives it
    // an enable that sees playOnAwake and loop.
    s.setEnabled(false);
    s.setEnabled(true);
    // 40 frames are 5 s, ten times the clip's length.
    run(40);
    EXPECT_TRUE(s.isPlaying());
    world.destroy(holder);
    // One frame is run before the check, so the voice does not have to end inside destroy()
    // itself.
    run(1);
    EXPECT_EQ(audio.voiceCount(), 0u) << "a destroyed source must not leave its loop playing";
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsTheSound) {
    AudioSource& s = source(clipOf(5.0));
    s.play();
    s.gameObject().setActive(false);
    // No frame runs after setActive, so the sound has to stop within that call.
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, TheGlobalPauseHoldsSourcesThatAreStillPlaying) {
    AudioSource& s = source(clipOf(0.5));
    s.play();
    audio.setPaused(true);
    // 5 s pass in the pause without using up any of the clip, so after the resume it still needs
    // its full four frames.
    run(40);
    EXPECT_TRUE(s.isPlaying());
    audio.setPaused(false);
    run(4);
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioSourceWithoutAudio, IsSilentAndNeverPlaying) {
    World world{WallClock::Mode::Manual};
    auto& s = world.createObject("speaker").addComponent<AudioSource>();
    s.clip = clipOf(1.0);
    // No Audio service is registered in this world, and both calls have to cope with that.
    s.play();
    s.playOneShot(clipOf(1.0));
    EXPECT_FALSE(s.isPlaying());
}

}  // namespace
}  // namespace hoyo::test

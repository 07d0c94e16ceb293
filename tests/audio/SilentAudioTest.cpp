/*
 * Checks that SilentAudio, which plays nothing, still reports voices as playing and ended in step
 * with a Time object. Each scenario is a table of steps: the test advances the clock to a step's
 * moment, carries out its operation and compares isPlaying() with the expected state. A separate
 * test covers voice numbers, the removal of ended voices and a null clip.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SilentAudio.h"
#include "platform/engine/Time.h"

namespace hoyo::test {
namespace {

// Half a second of silence at 1 kHz: exact in binary, like the frame times below.
std::shared_ptr<const AudioClip> halfSecond() {
    return std::make_shared<const AudioClip>("half", 1, 1000, std::vector<std::int16_t>(500, 0));
}

// None carries out nothing and only has the state read at that moment.
enum class Op { None, Play, PlayLoop, Stop, Pause, Resume, TimeScaleZero, TimeScaleOne };

// Steps must be in rising order of time, because the clock is only moved forwards; equal times are
// allowed and run in turn. Times are multiples of the 0.125 s frame, so each is reached exactly.
struct Step {
    double at;  // game time in seconds when the operation happens and the state is read
    Op op;
    bool playing;
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

class SilentAudioStates : public testing::TestWithParam<Scenario> {};

TEST_P(SilentAudioStates, FollowGameTime) {
    Time time;
    SilentAudio audio(time);
    // Zero stands for no voice, so a scenario can read the state before its first play and expect
    // false.
    Audio::Voice voice = 0;
    // The wait below goes by unscaled time, because scaled time stands still at time scale 0 and
    // the loop would not end. The small tolerance avoids an extra frame from rounding: a step at
    // 0.375 takes three frames from zero.
    for (const Step& step : GetParam().steps) {
        while (time.unscaledTime() < step.at - 1e-9) time.beginFrame(0.125);
        // The operation comes before the check, so a step's expected state is the one right after
        // it, as with Play at 0.0, which is already true.
        switch (step.op) {
            case Op::Play: voice = audio.play(halfSecond(), 1.0f, false); break;
            // A new play replaces the number being watched, so after a restart the checks follow
            // the newer voice.
            case Op::PlayLoop: voice = audio.play(halfSecond(), 1.0f, true); break;
            case Op::Stop: audio.stop(voice); break;
            case Op::Pause: audio.setPaused(true); break;
            case Op::Resume: audio.setPaused(false); break;
            case Op::TimeScaleZero: time.setTimeScale(0.0f); break;
            case Op::TimeScaleOne: time.setTimeScale(1.0f); break;
            case Op::None: break;
        }
        EXPECT_EQ(audio.isPlaying(voice), step.playing) << GetParam().name << " at " << step.at;
    }
}

// The end times follow from how much of the 0.5 s is left. A voice paused at 0.25 and resumed at
// 3.0 ends at 3.25, one started during a pause that ends at 2.0 lasts until 2.5, and one restarted
// at 0.375 until 0.875. Time scale 0 acts like a pause: 0.25 s are left at 4.0, so the end is at
// 4.25.
INSTANTIATE_TEST_SUITE_P(
    Table, SilentAudioStates,
    testing::Values(
        Scenario{"PlaysForTheClipsLength",
                 {{0.0, Op::None, false}, {0.0, Op::Play, true}, {0.375, Op::None, true}, {0.5, Op::None, false}}},
        Scenario{"StopEndsAtOnce", {{0.0, Op::Play, true}, {0.125, Op::Stop, false}, {0.25, Op::None, false}}},
        Scenario{"LoopPlaysUntilStopped",
                 {{0.0, Op::PlayLoop, true}, {5.0, Op::None, true}, {5.0, Op::Stop, false}}},
        Scenario{"PauseHoldsTheVoice",
                 {{0.0, Op::Play, true},
                  {0.25, Op::Pause, true},
                  {3.0, Op::None, true},
                  {3.0, Op::Resume, true},
                  {3.125, Op::None, true},
                  {3.25, Op::None, false}}},
        Scenario{"PlayWhilePausedWaitsForTheResume",
                 {{0.0, Op::Pause, false},
                  {0.125, Op::Play, true},
                  {2.0, Op::None, true},
                  {2.0, Op::Resume, true},
                  {2.375, Op::None, true},
                  {2.5, Op::None, false}}},
        Scenario{"RestartingGivesANewVoice",
                 {{0.0, Op::Play, true}, {0.375, Op::Play, true}, {0.75, Op::None, true}, {0.875, Op::None, false}}},
        Scenario{"GameTimeStandsStillAtTimeScaleZero",
                 {{0.0, Op::Play, true},
                  {0.25, Op::TimeScaleZero, true},
                  {4.0, Op::None, true},
                  {4.0, Op::TimeScaleOne, true},
                  {4.25, Op::None, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SilentAudio, EndedVoicesAreForgottenAndIdsNeverReused) {
    Time time;
    SilentAudio audio(time);
    Audio::Voice first = audio.play(halfSecond(), 1.0f, false);
    // Eight frames are 1 s, so the first voice is long over when the second starts. It must not be
    // counted any more, and its number must not come back.
    for (int i = 0; i < 8; ++i) time.beginFrame(0.125);
    Audio::Voice second = audio.play(halfSecond(), 1.0f, false);
    EXPECT_NE(first, second);
    EXPECT_FALSE(audio.isPlaying(first));
    EXPECT_EQ(audio.voiceCount(), 1u);
    // A null clip starts nothing and gives 0, the number that stands for no voice.
    EXPECT_EQ(audio.play(nullptr, 1.0f, false), 0);
}

}  // namespace
}  // namespace hoyo::test

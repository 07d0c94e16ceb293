/*
 * Runs SdlMixerAudio on SDL's dummy and disk drivers, and on a driver name that does not exist, so
 * no sound hardware is needed. With an open device voices end in real time on the mixer's side,
 * which the tests wait for through eventually(). Without one they end by the Time object, which
 * the tests advance themselves. The parametrised tests hold back the device probe with a Gate and
 * check that voices and pauses requested meanwhile carry over to whichever of the two follows.
 */
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/SdlMixerAudio.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace hoyo::test {
namespace {

std::shared_ptr<const AudioClip> tone(double seconds) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 22050));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(2.0 * 3.14159265 * 440.0 * double(i) / 22050.0));
    return std::make_shared<const AudioClip>("tone", 1, 22050, std::move(samples));
}

// Waits (up to a generous deadline, so a broken backend fails instead of hanging) for the
// mixer thread to get somewhere.
bool eventually(const std::function<bool()>& condition) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last look, for a condition that became true during the final sleep.
    return condition();
}

// Selects SDL's audio driver for as long as the object lives. SDL reads the variable when its
// audio starts, so a Driver has to be declared before the SdlMixerAudio it is meant for. The
// destructor clears the variable and does not bring back an earlier value.
class Driver {
public:
    explicit Driver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    ~Driver() { unsetenv("SDL_AUDIODRIVER"); }
};

TEST(SdlMixerAudio, PlaysStopsAndPausesOnADevice) {
    Driver driver("dummy");
    Time time;
    SdlMixerAudio audio(time);
    ASSERT_TRUE(audio.isOpen());
    Audio::Voice a = audio.play(tone(0.05), 1.0f, false);
    EXPECT_TRUE(audio.isPlaying(a));
    // Time is not advanced in this test, so the end of the clip has to come from the device.
    EXPECT_TRUE(eventually([&] { return !audio.isPlaying(a); })) << "a short clip ends by itself";

    Audio::Voice loop = audio.play(tone(0.05), 0.5f, true);
    audio.setPaused(true);
    Audio::Voice held = audio.play(tone(0.05), 1.0f, false);
    // 200 ms are four times the clip's length, so a voice that the pause did not hold would be
    // over by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(audio.isPlaying(loop));
    EXPECT_TRUE(audio.isPlaying(held)) << "a clip started while paused waits for the resume";
    audio.setPaused(false);
    EXPECT_TRUE(eventually([&] { return !audio.isPlaying(held); }));
    EXPECT_TRUE(audio.isPlaying(loop));
    audio.stop(loop);
    EXPECT_FALSE(audio.isPlaying(loop));
    EXPECT_FALSE(audio.isPlaying(a)) << "an old voice stays ended even when its channel is reused";
}

TEST(SdlMixerAudio, WritesTheClipsSamplesToTheDevice) {
    // The process id in the name keeps test processes that run at the same time from writing to
    // one file.
    auto file = std::filesystem::temp_directory_path() / ("hoyo-audio-" + std::to_string(getpid()) + ".raw");
    // SDL's disk driver writes what would be played to the file named here, so this must be set
    // before the audio opens.
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    Driver driver("disk");
    Time time;
    {
        // The inner scope destroys the audio before the file is read, so the device is closed and
        // its output written out.
        SdlMixerAudio audio(time);
        ASSERT_TRUE(audio.isOpen());
        Audio::Voice v = audio.play(ClipLibrary::synthesised().find("click"), 1.0f, false);
        EXPECT_TRUE(eventually([&] { return !audio.isPlaying(v); }));
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::int16_t> out;
    // Reads whole 16-bit samples. An odd byte at the end makes the read fail and is left out.
    for (std::int16_t s; in.read(reinterpret_cast<char*>(&s), sizeof s);) out.push_back(s);
    int loudest = 0;
    for (std::int16_t s : out) loudest = std::max(loudest, std::abs(int(s)));
    EXPECT_GT(loudest, 4000) << "the click reached the device at about its level";
    // The clips stay within nine tenths of full scale, 29490, and 200 more are allowed for changes
    // on the way through the mixer.
    EXPECT_LE(loudest, 32767 * 9 / 10 + 200);
    std::filesystem::remove(file);
    unsetenv("SDL_DISKAUDIOFILE");
}

TEST(SdlMixerAudio, WithoutADeviceWarnsAndKeepsTheSilentStates) {
    Driver driver("no-such-driver");
    LogCapture log;
    Time time;
    SdlMixerAudio audio(time);
    EXPECT_FALSE(audio.isOpen());
    EXPECT_TRUE(log.contains("[warning]") || log.contains("warning")) << "a warning is logged";
    Audio::Voice v = audio.play(tone(0.5), 1.0f, false);
    EXPECT_TRUE(audio.isPlaying(v));
    audio.setPaused(true);
    // Eight frames make 1 s, twice the clip's length, and the pause must hold the voice through
    // them. The four frames after the resume are exactly its 0.5 s.
    for (int i = 0; i < 8; ++i) time.beginFrame(0.125);
    EXPECT_TRUE(audio.isPlaying(v));
    audio.setPaused(false);
    for (int i = 0; i < 4; ++i) time.beginFrame(0.125);
    EXPECT_FALSE(audio.isPlaying(v));
}

TEST(SdlMixerAudio, ASecondInstanceDoesNotTakeTheOpenDevice) {
    Driver driver("dummy");
    Time time;
    SdlMixerAudio first(time);
    ASSERT_TRUE(first.isOpen());
    // Begins after the first instance is open, so the message can come only from the second.
    LogCapture log;
    SdlMixerAudio second(time);
    EXPECT_FALSE(second.isOpen());
    EXPECT_TRUE(log.contains("already open"));
    Audio::Voice v = first.play(tone(1.0), 1.0f, false);
    EXPECT_TRUE(first.isPlaying(v));
}

// The device is probed on a worker thread; what the game asks for before the probe ends
// keeps the silent states, and then the voices still playing go on the device.
struct EarlyCase {
    const char* driver;
    bool opens;
};

class SdlMixerAudioEarly : public ::testing::TestWithParam<EarlyCase> {};

// Holds the probe until opened; opened at the latest as the test ends (declared after the
// audio, so a failed assertion cannot leave the audio's destructor waiting for it).
class Gate {
public:
    std::shared_future<void> future() const { return future_; }
    void open() {
        // A promise can be set once and throws the second time. The flag makes open() repeatable,
        // which is needed because a test opens the gate itself and OpenAtEnd opens it again.
        if (!opened_) promise_.set_value();
        opened_ = true;
    }
    struct OpenAtEnd {
        Gate& gate;
        ~OpenAtEnd() { gate.open(); }
    };

private:
    std::promise<void> promise_;
    // Initialised from promise_, so it has to be declared after it.
    std::shared_future<void> future_ = promise_.get_future().share();
    bool opened_ = false;
};

TEST_P(SdlMixerAudioEarly, VoicesAskedForBeforeTheProbeEndsAreKeptOrLeftOutQuietly) {
    Driver driver(GetParam().driver);
    LogCapture log;
    Time time;
    Gate gate;
    SdlMixerAudio audio(time, gate.future());
    // Declared last and so destroyed first: the gate opens, then the audio can finish its probe
    // and go, and the gate itself goes after it.
    Gate::OpenAtEnd openAtEnd{gate};
    EXPECT_FALSE(audio.probed());

    // The four voices cover the cases at the moment of the probe's answer: a loop, a sound that is
    // over by then, one that was stopped and one still within its length. Only the first and the
    // last may go on.
    Audio::Voice music = audio.play(tone(0.05), 0.6f, true);
    Audio::Voice click = audio.play(tone(0.05), 1.0f, false);
    Audio::Voice stopped = audio.play(tone(1.0), 1.0f, true);
    Audio::Voice later = audio.play(tone(5.0), 1.0f, false);
    audio.stop(stopped);
    ASSERT_NE(music, 0);
    EXPECT_TRUE(audio.isPlaying(music));
    EXPECT_TRUE(audio.isPlaying(click));
    EXPECT_FALSE(audio.isPlaying(stopped));
    time.beginFrame(0.1);  // the click has had its length; the long clip has not
    EXPECT_FALSE(audio.isPlaying(click));
    EXPECT_TRUE(audio.isPlaying(later));
    EXPECT_FALSE(audio.probed());

    gate.open();
    // Asked straight after the gate opens, while the worker may still be busy, so isOpen() has to
    // wait for the outcome. probed() merely tells whether it is there, which is why it could be
    // called before.
    EXPECT_EQ(audio.isOpen(), GetParam().opens);
    EXPECT_TRUE(audio.probed());
    EXPECT_EQ(log.count("error"), 0) << "nothing asked for early is an error";
    if (!GetParam().opens) {
        EXPECT_TRUE(log.contains("playing silently")) << "the line of a machine without sound";
    }
    EXPECT_TRUE(audio.isPlaying(music)) << "the loop goes on";
    EXPECT_TRUE(audio.isPlaying(later)) << "a sound still within its length goes on";
    EXPECT_FALSE(audio.isPlaying(click)) << "a sound that was over is left out";
    EXPECT_FALSE(audio.isPlaying(stopped));

    Audio::Voice next = audio.play(tone(1.0), 1.0f, true);
    for (Audio::Voice early : {music, click, stopped, later}) EXPECT_NE(next, early) << "ids are never reused";
    EXPECT_TRUE(audio.isPlaying(next));
    // A voice number given out before the probe must still reach its sound afterwards, and
    // stopping it must leave the newer voice alone.
    audio.stop(music);
    EXPECT_FALSE(audio.isPlaying(music));
    EXPECT_TRUE(audio.isPlaying(next));
}

TEST_P(SdlMixerAudioEarly, APauseSetBeforeTheProbeEndsHoldsTheVoicesAfterIt) {
    Driver driver(GetParam().driver);
    Time time;
    Gate gate;
    SdlMixerAudio audio(time, gate.future());
    Gate::OpenAtEnd openAtEnd{gate};
    // A second long, so that a busy machine that runs the mixer between the start of the
    // channel and its pause cannot play it out.
    Audio::Voice held = audio.play(tone(1.0), 1.0f, false);
    audio.setPaused(true);
    // 1.5 s of game time exceed the 1 s clip, so without the pause the voice would count as over
    // before the probe ends.
    time.beginFrame(1.5);
    gate.open();
    EXPECT_EQ(audio.isOpen(), GetParam().opens);
    // Real time matters to an open device and game time to the silent states. Both are moved past
    // the clip's length, so the check below holds the pause to account in either case.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    time.beginFrame(1.5);
    EXPECT_TRUE(audio.isPlaying(held)) << "held by the pause, on the device or not";
    audio.setPaused(false);
    if (GetParam().opens) {
        EXPECT_TRUE(eventually([&] { return !audio.isPlaying(held); }));
    } else {
        // None of the clip was used up in the pause, so it needs its full second. Twelve frames of
        // 0.1 s give a margin, as 0.1 is not exact in binary.
        for (int i = 0; i < 12; ++i) time.beginFrame(0.1);
        EXPECT_FALSE(audio.isPlaying(held));
    }
}

// The lambda names the two runs after the outcome, since the driver name "no-such-driver" has
// hyphens, which a test name may not contain.
INSTANTIATE_TEST_SUITE_P(Drivers, SdlMixerAudioEarly,
                         ::testing::Values(EarlyCase{"dummy", true}, EarlyCase{"no-such-driver", false}),
                         [](const auto& info) { return info.param.opens ? "DeviceOpens" : "NoDevice"; });

}  // namespace
}  // namespace hoyo::test

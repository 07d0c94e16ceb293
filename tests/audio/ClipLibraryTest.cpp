/*
 * Measures the synthesised sounds as numbers: loudness, peak, length, pitch and the seam of the
 * music loop. The tests here share one library and work on the raw 16-bit samples of its clips
 * through rms, peak and pitch. A parametrised test applies the general limits to each sound, and
 * separate tests cover what sets particular sounds apart, unknown names and the PCM data that
 * AudioClip refuses.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/ClipLibrary.h"
#include "platform/engine/Log.h"

namespace hoyo::test {
namespace {

// Built on first use and then shared, so the tests do not each create a library.
const ClipLibrary& library() {
    static const ClipLibrary clips = ClipLibrary::synthesised();
    return clips;
}

// The result is a fraction of full scale, from 0 to 1. The divisor is at least 1, so a clip
// without samples gives 0 and not a division by zero.
double rms(const AudioClip& clip) {
    double sum = 0.0;
    for (std::int16_t s : clip.samples()) sum += double(s) * s;
    return std::sqrt(sum / std::max<std::size_t>(1, clip.samples().size())) / 32768.0;
}

int peak(const AudioClip& clip) {
    int p = 0;
    // Widened to int before abs, because the magnitude of -32768 does not fit in 16 bits.
    for (std::int16_t s : clip.samples()) p = std::max(p, std::abs(int(s)));
    return p;
}

// Pitch from the rising zero crossings of channel 0 between two times.
double pitch(const AudioClip& clip, double from, double to) {
    auto ch = static_cast<std::size_t>(clip.channels());
    auto a = static_cast<std::size_t>(from * clip.sampleRate()), b = static_cast<std::size_t>(to * clip.sampleRate());
    int crossings = 0;
    // Starts one past the first frame so that the sample before it is still inside the window, and
    // multiplying by ch stays on channel 0. A plain tone crosses upwards once a period: 264
    // crossings in 0.3 s give 880 Hz, and one crossing more or less moves the result by about 3.3
    // Hz. Nothing checks the index, so the window must lie within the clip.
    for (std::size_t i = a + 1; i < b; ++i)
        if (clip.samples()[(i - 1) * ch] < 0 && clip.samples()[i * ch] >= 0) ++crossings;
    return crossings / (to - from);
}

struct Expected {
    const char* name;
    int channels;
    double minSeconds, maxSeconds;
};

class SynthesisedClip : public testing::TestWithParam<Expected> {};

TEST_P(SynthesisedClip, IsAudibleUnclippedOfItsLengthAndStartsAndEndsQuietly) {
    const Expected& e = GetParam();
    auto clip = library().find(e.name);
    ASSERT_TRUE(clip) << e.name;
    EXPECT_EQ(clip->channels(), e.channels);
    EXPECT_GE(clip->length(), e.minSeconds);
    EXPECT_LE(clip->length(), e.maxSeconds);
    EXPECT_GT(rms(*clip), 0.01) << "too quiet to hear";
    // The limits are 29490 and 9830 of 32767, so a clip may neither fill the whole range nor stay
    // far below it.
    EXPECT_LE(peak(*clip), int(0.9 * 32767)) << "no headroom: would clip when mixed";
    EXPECT_GE(peak(*clip), int(0.3 * 32767));
    // The music is exempt because it loops: it has to meet itself at the seam, not start from
    // silence, and a test below checks that.
    if (clip->name() != "music") {
        // A sound that starts or stops away from zero clicks.
        EXPECT_LT(std::abs(clip->samples().front()), 300);
        EXPECT_LT(std::abs(clip->samples().back()), 300);
    }
}

INSTANTIATE_TEST_SUITE_P(AllClips, SynthesisedClip,
                         testing::Values(Expected{"hit_soft", 1, 0.08, 0.4}, Expected{"hit_hard", 1, 0.1, 0.5},
                                         Expected{"click", 1, 0.02, 0.15}, Expected{"win", 1, 0.8, 3.0},
                                         Expected{"lose", 1, 0.8, 3.0}, Expected{"splash", 1, 0.3, 1.5},
                                         Expected{"star1", 1, 0.3, 1.2}, Expected{"star2", 1, 0.3, 1.2},
                                         Expected{"star3", 1, 0.3, 1.2}, Expected{"border", 1, 0.05, 0.4},
                                         Expected{"music", 2, 5.0, 20.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClipLibrary, HasExactlyTheGamesSounds) {
    // Compares the whole list, so an added, lost or renamed sound fails, and so does any order but
    // the alphabetical one.
    EXPECT_EQ(library().names(), (std::vector<std::string>{"border", "click", "hit_hard", "hit_soft", "lose", "music",
                                                           "splash", "star1", "star2", "star3", "win"}));
}

TEST(ClipLibrary, AnUnknownNameIsNullAndLogged) {
    LogCapture log;
    EXPECT_EQ(library().find("hit_sofft"), nullptr);
    EXPECT_TRUE(log.contains("hit_sofft"));
}

TEST(ClipLibrary, StarChimesRiseInPitch) {
    // After the bell's inharmonic partial has faded only the fundamental is left.
    double p1 = pitch(*library().find("star1"), 0.2, 0.5);
    double p2 = pitch(*library().find("star2"), 0.2, 0.5);
    double p3 = pitch(*library().find("star3"), 0.2, 0.5);
    EXPECT_NEAR(p1, 880.0, 15.0);
    // With the first chime near 880 Hz, the second has to be above about 968, and the third a
    // further tenth above that.
    EXPECT_GT(p2, p1 * 1.1);
    EXPECT_GT(p3, p2 * 1.1);
}

TEST(ClipLibrary, TheHardHitIsLouderThanTheSoftOne) {
    EXPECT_GT(rms(*library().find("hit_hard")), rms(*library().find("hit_soft")));
}

TEST(ClipLibrary, TheMusicLoopsWithoutAJumpAtTheSeam) {
    auto music = library().find("music");
    ASSERT_TRUE(music);
    const auto& s = music->samples();
    std::size_t frames = music->frames();
    for (std::size_t ch = 0; ch < 2; ++ch) {
        std::vector<int> steps;
        // Samples are interleaved, left and right in turn, so i * 2 + ch follows one channel. The
        // loop covers the steps inside the clip and leaves out the one across the seam.
        for (std::size_t i = 1; i < frames; ++i) steps.push_back(std::abs(s[i * 2 + ch] - s[(i - 1) * 2 + ch]));
        // The median is used because a few sharp attacks would raise an average and loosen the
        // limit. nth_element puts it in place without sorting the rest. A typical step of 100
        // allows a seam of 400, while one of 5 falls back to the floor of 40.
        std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
        int typical = steps[steps.size() / 2];
        int seam = std::abs(s[ch] - s[(frames - 1) * 2 + ch]);
        // The step from the last sample back to the first is an ordinary step of the signal,
        // and the loop does not fall silent there.
        EXPECT_LE(seam, std::max(4 * typical, 40)) << "channel " << ch;
        EXPECT_GT(std::abs(s[ch]) + std::abs(s[(frames - 1) * 2 + ch]), 50) << "channel " << ch;
    }
}

TEST(AudioClip, RejectsMalformedPcm) {
    // The three samples would divide evenly among three channels, so it is the channel count that
    // is refused. In the next line they do not divide into stereo frames, and in the last the
    // sample rate is zero.
    EXPECT_THROW(AudioClip("x", 3, 44100, {0, 0, 0}), std::invalid_argument);
    EXPECT_THROW(AudioClip("x", 2, 44100, {0, 0, 0}), std::invalid_argument);
    EXPECT_THROW(AudioClip("x", 1, 0, {0}), std::invalid_argument);
    // 500 samples in two channels are 250 frames, which at 1000 a second last 0.25 s.
    AudioClip stereo("x", 2, 1000, std::vector<std::int16_t>(500, 0));
    EXPECT_DOUBLE_EQ(stereo.length(), 0.25);
}

}  // namespace
}  // namespace hoyo::test

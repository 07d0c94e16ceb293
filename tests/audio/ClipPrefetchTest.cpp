#include <future>

#include <gtest/gtest.h>

#include "platform/audio/ClipLibrary.h"

namespace hoyo {
namespace {

TEST(ClipLibrary, APrefetchedClipIsTheSameAsOneMadeOnDemand) {
    ClipLibrary prefetched = ClipLibrary::synthesised();
    prefetched.prefetch("click");
    prefetched.prefetch("click");  // asking twice starts one job
    ClipLibrary plain = ClipLibrary::synthesised();
    auto a = prefetched.find("click");
    auto b = plain.find("click");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->samples(), b->samples());
    EXPECT_EQ(prefetched.find("click"), a) << "made once, then kept";
}

TEST(ClipLibrary, SilentClipsKeepTheirLengthWithoutSamples) {
    auto audible = ClipLibrary::synthesised(true).find("win");
    auto silent = ClipLibrary::synthesised(false).find("win");
    ASSERT_TRUE(audible && silent);
    EXPECT_DOUBLE_EQ(silent->length(), audible->length());
    EXPECT_GT(silent->frames(), 0u);
    EXPECT_TRUE(silent->samples().empty());
}

// What the sound probe answers decides whether clips made after it are heard; a clip
// prefetched before the answer waits for it, and one asked for before it is made to be heard.
TEST(ClipLibrary, ClipsAreMadeToBeHeardOnlyWhenTheDeviceOpens) {
    struct Case {
        const char* what;
        bool answered;  // before the clips are asked for
        bool opens;
        bool foundAudible, prefetchedAudible;
    };
    for (const Case& c : {Case{"a device opened", true, true, true, true}, Case{"no device", true, false, false, false},
                          Case{"no answer yet, then no device", false, false, true, false},
                          Case{"no answer yet, then a device", false, true, true, true}}) {
        SCOPED_TRACE(c.what);
        std::promise<bool> probe;
        ClipLibrary clips = ClipLibrary::synthesised();
        clips.heardIf(probe.get_future().share());
        if (c.answered) probe.set_value(c.opens);
        clips.prefetch("music");
        auto found = clips.find("win");
        if (!c.answered) probe.set_value(c.opens);
        auto music = clips.find("music");
        ASSERT_TRUE(found && music);
        EXPECT_EQ(!found->samples().empty(), c.foundAudible);
        EXPECT_EQ(!music->samples().empty(), c.prefetchedAudible);
        EXPECT_GT(music->frames(), 0u);
    }
}

TEST(ClipLibrary, AClipAskedForBeforeTheProbeAnswersIsMadeToBeHeardWithoutWaitingForIt) {
    std::promise<bool> probe;  // never answered while the clip is asked for
    ClipLibrary clips = ClipLibrary::synthesised();
    clips.heardIf(probe.get_future().share());
    clips.prefetch("music");
    auto music = clips.find("music");
    ASSERT_TRUE(music);
    EXPECT_FALSE(music->samples().empty());
    probe.set_value(false);
    EXPECT_EQ(clips.find("music"), music) << "kept as it was made";
}

}  // namespace
}  // namespace hoyo

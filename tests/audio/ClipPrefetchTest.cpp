/*
 * Checks when a ClipLibrary produces samples and that a clip stays the same object once handed
 * out. A clip has its length at once, while its samples may come later from a prefetch or after
 * the answer of the sound probe, or stay empty when nothing will be heard. The last test plays the
 * probe itself through a promise, and so decides whether the answer comes before or after the
 * clips are asked for.
 */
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
    // Compares the pointers, not the samples: a later find must return the clip already made.
    EXPECT_EQ(prefetched.find("click"), a) << "made once, then kept";
}

TEST(ClipLibrary, SilentClipsKeepTheirLengthWithoutSamples) {
    // The library is a temporary that is gone after this statement, so the clip has to remain
    // usable without it.
    auto audible = ClipLibrary::synthesised(true).find("win");
    auto silent = ClipLibrary::synthesised(false).find("win");
    ASSERT_TRUE(audible && silent);
    EXPECT_DOUBLE_EQ(silent->length(), audible->length());
    // The number of frames cannot be derived from the samples here, because a silent clip has none
    // and would otherwise last 0 s.
    EXPECT_GT(silent->frames(), 0u);
    EXPECT_TRUE(silent->samples().empty());
}

// What the sound probe answers decides whether clips are heard. A clip asked for or
// prefetched before the answer is given at once with its length, and its samples follow
// the answer.
TEST(ClipLibrary, ClipsAreMadeToBeHeardOnlyWhenTheDeviceOpens) {
    struct Case {
        const char* what;
        bool answered;  // before the clips are asked for
        bool opens;
        bool foundAudible, prefetchedAudible;
    };
    // In each row both expected values equal opens: neither the time of the answer nor the way of
    // asking, prefetch or find, may change what is heard.
    for (const Case& c : {Case{"a device opened", true, true, true, true}, Case{"no device", true, false, false, false},
                          Case{"no answer yet, then no device", false, false, false, false},
                          Case{"no answer yet, then a device", false, true, true, true}}) {
        SCOPED_TRACE(c.what);
        std::promise<bool> probe;
        ClipLibrary clips = ClipLibrary::synthesised();
        clips.heardIf(probe.get_future().share());
        if (c.answered) probe.set_value(c.opens);
        clips.prefetch("music");
        auto found = clips.find("win");
        auto music = clips.find("music");
        ASSERT_TRUE(found && music);
        EXPECT_GT(music->frames(), 0u) << "its length is known before its samples";
        EXPECT_GT(found->frames(), 0u);
        if (!c.answered) {
            // Before the answer only frames() and ready() are used. This same thread gives the
            // answer below, so a call that waited for it here would hang the test.
            EXPECT_FALSE(music->ready()) << "made before the probe has answered";
            EXPECT_FALSE(found->ready());
            probe.set_value(c.opens);
        }
        // There is no pause between the answer and this line, so samples() itself has to deliver
        // the final state, even while a job is still at work.
        EXPECT_EQ(!found->samples().empty(), c.foundAudible);
        EXPECT_EQ(!music->samples().empty(), c.prefetchedAudible);
        EXPECT_TRUE(music->samples().empty() || music->samples().size() == music->frames() * 2);
        // The samples arrive in the clip already handed out, so those who asked early hold the
        // same object as those who ask now.
        EXPECT_EQ(clips.find("music"), music) << "made once, then kept";
    }
}

}  // namespace
}  // namespace hoyo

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

TEST(ClipLibrary, SilentClipsKeepTheirLength) {
    auto audible = ClipLibrary::synthesised(true).find("win");
    auto silent = ClipLibrary::synthesised(false).find("win");
    ASSERT_TRUE(audible && silent);
    EXPECT_DOUBLE_EQ(silent->length(), audible->length());
    for (auto s : silent->samples()) ASSERT_EQ(s, 0);
}

}  // namespace
}  // namespace hoyo

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "platform/sdk/SdkAdOverlay.h"

namespace hoyo::test {
namespace {

// The callbacks each action gives, per format of the newest ad, and the refusals.
struct ActionCase {
    const char* format;
    // Matched by plain text in the test body, so a misspelt action would do nothing.
    const char* action;  // finish, skip, close, or finish+close
    std::vector<std::string> calls;
    // Refusals come back as a non-empty problem text. A refused action adds no callback and leaves
    // the ad on screen.
    bool refused;
    std::size_t left;  // ads still on screen
};

class OverlayActions : public ::testing::TestWithParam<ActionCase> {};

TEST_P(OverlayActions, GiveTheirCallbacksOrARefusal) {
    const ActionCase& c = GetParam();
    World world{WallClock::Mode::Manual};
    SdkAdOverlay overlay(world);
    std::vector<std::string> calls;
    SdkAdOverlay::Callbacks cb;
    cb.onShown = [&] { calls.push_back("shown"); };
    cb.onClosed = [&] { calls.push_back("closed"); };
    cb.onRewarded = [&] { calls.push_back("rewarded"); };
    cb.onSkipped = [&] { calls.push_back("skipped"); };
    overlay.show("admob", c.format, "ad-1", cb);
    std::string action = c.action, problem;
    if (action == "finish" || action == "finish+close") problem = overlay.finish();
    // Appended, not assigned, so that a refusal from finish is not hidden by a successful close.
    if (action == "finish+close") problem += overlay.close();
    if (action == "skip") problem = overlay.skip();
    if (action == "close") problem = overlay.close();
    EXPECT_EQ(!problem.empty(), c.refused) << problem;
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(overlay.onScreen().size(), c.left);
}

// The reward hangs on finish alone, and finishing does not take the ad away. Closing a rewarded ad
// early counts as a skip, giving "skipped" then "closed"; after a finish the same close gives only
// "closed".
INSTANTIATE_TEST_SUITE_P(
    Formats, OverlayActions,
    ::testing::Values(ActionCase{"interstitial", "close", {"shown", "closed"}, false, 0},
                      ActionCase{"interstitial", "finish", {"shown"}, true, 1},
                      ActionCase{"banner", "skip", {"shown"}, true, 1},
                      ActionCase{"rewarded", "finish", {"shown", "rewarded"}, false, 1},
                      ActionCase{"rewarded", "finish+close", {"shown", "rewarded", "closed"}, false, 0},
                      ActionCase{"rewarded", "skip", {"shown", "skipped", "closed"}, false, 0},
                      ActionCase{"rewarded", "close", {"shown", "skipped", "closed"}, false, 0}));

TEST(SdkAdOverlay, ListsAdsOldestFirstAndHidesWithoutCallbacks) {
    World world{WallClock::Mode::Manual};
    SdkAdOverlay overlay(world);
    int closed = 0;
    SdkAdOverlay::Callbacks cb;
    cb.onClosed = [&] { ++closed; };
    int banner = overlay.show("admob", "banner", "b-1", cb);
    overlay.show("kestrel", "interstitial", "i-1", cb);
    auto shown = overlay.onScreen();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].adId, "b-1");
    EXPECT_EQ(shown[1].network, "kestrel");
    // Hiding goes by the id that show returned, so the older banner goes while the newer
    // interstitial stays.
    overlay.hide(banner);
    overlay.hide(banner);  // again: ignored
    EXPECT_EQ(overlay.onScreen().size(), 1u);
    EXPECT_EQ(closed, 0);
    std::string failure;
    cb.onFailed = [&](const std::string& m) { failure = m; };
    // An unsupported format returns 0 in place of an id and reports through onFailed, with the
    // format named in the message.
    EXPECT_EQ(overlay.show("admob", "native", "n-1", cb), 0);
    EXPECT_NE(failure.find("native"), std::string::npos);
    // The interstitial is the one ad left, since the banner was hidden and the native ad never
    // appeared. The second close therefore finds nothing.
    EXPECT_EQ(overlay.close(), "");
    EXPECT_EQ(overlay.close(), "no ad on screen");
}

}  // namespace
}  // namespace hoyo::test

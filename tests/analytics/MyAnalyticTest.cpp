/*
 * Follows a level event from its name to its two receivers, the analytics service and the social
 * SDK, which both record it in one journal file that the tests read back. The receivers are
 * static, so the fixture configures them with one profile before each test, and a test that needs
 * other behaviour configures them again. Starting the component launches a dependency check on
 * another thread, which must be joined before its result is read.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "analytics/MyAnalytic.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/EventJournal.h"
#include "platform/sdk/SocialSdk.h"

namespace hoyo {
namespace {

class MyAnalyticTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name depends only on the process, so the tests of one run share this path, and each
        // has to begin without the file.
        journal_ = std::filesystem::temp_directory_path() / ("hoyo-analytics-" + std::to_string(getpid()) + ".jsonl");
        std::filesystem::remove(journal_);
        EventJournal::open(journal_);
        configure(SdkProfile{});
    }
    void TearDown() override {
        // Joined first, so that no check is still running while the journal is switched and its
        // file removed.
        AnalyticsService::joinChecks();
        EventJournal::open({});
        std::filesystem::remove(journal_);
    }
    // Gives both receivers the same profile. SocialSdk::init comes last because configuring leaves
    // the SDK uninitialised.
    static void configure(const SdkProfile& profile) {
        AnalyticsService::configure(profile);
        SocialSdk::configure(profile);
        SocialSdk::init();
    }
    // Returns receiver and event in the order they were written, so comparisons also check the
    // order of sending. A missing file gives an empty list.
    std::vector<std::pair<std::string, std::string>> journal() const {
        std::vector<std::pair<std::string, std::string>> out;
        std::ifstream in(journal_);
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            out.emplace_back(j["receiver"], j["event"]);
        }
        return out;
    }
    std::filesystem::path journal_;
};

TEST_F(MyAnalyticTest, EventNamesPadTheLevelToTwoDigits) {
    // The width counts digits without the sign: -3 becomes "-03", where a plain %02d would give
    // "-3". Longer numbers are not cut, so 100 keeps its three digits.
    const std::pair<int, const char*> cases[] = {{1, "LevelFinished_01"},  {7, "LevelFinished_07"},
                                                 {10, "LevelFinished_10"}, {60, "LevelFinished_60"},
                                                 {100, "LevelFinished_100"}, {0, "LevelFinished_00"},
                                                 {-3, "LevelFinished_-03"}};
    for (auto& [level, name] : cases) EXPECT_EQ(MyAnalytic::eventName(level), name);
}

TEST_F(MyAnalyticTest, TheSameEventGoesToBothReceivers) {
    MyAnalytic::LevelFinished(12);
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ(journal(), (std::vector<P>{{"analytics", "LevelFinished_12"}, {"social", "LevelFinished_12"}}));
}

TEST_F(MyAnalyticTest, AFailingLoggerSkipsTheRestOfThatEventOnly) {
    SdkProfile failing;
    // The analytics service comes first in the sending order, so its failure is what keeps the
    // event from the social SDK.
    failing.analyticsLoggerThrows = true;
    configure(failing);
    LogCapture log;
    MyAnalytic::LevelFinished(3);
    EXPECT_TRUE(journal().empty()) << "the social SDK receives nothing for that event";
    EXPECT_TRUE(log.contains("analytics service: the event logger failed"));
    EXPECT_EQ(log.count("error:"), 0) << "the failure is an ordinary line";

    configure(SdkProfile{});
    MyAnalytic::LevelFinished(4);
    // The journal was still empty before this event, so the two entries are the ones for level 4,
    // one from each receiver.
    EXPECT_EQ(journal().size(), 2u) << "the next event is sent normally";
}

TEST_F(MyAnalyticTest, DependencyCheckCompletesOnAWorkerThread) {
    struct Case {
        const char* status;
        bool started;
        int errors;
    };
    // The status decides whether the service counts as started, and only the unavailable one may
    // log the error line.
    const Case cases[] = {{"Available", true, 0}, {"UnavailableUpdateRequired", false, 1}};
    for (const Case& c : cases) {
        SdkProfile profile;
        profile.analyticsDependencyStatus = c.status;
        configure(profile);
        LogCapture log;
        World world;
        world.createObject("Analytics").addComponent<MyAnalytic>();
        // The frame starts the component, which launches the check. The join below waits for it,
        // as started() and the log could otherwise be read too early.
        world.frame(1.0 / 60);
        AnalyticsService::joinChecks();
        EXPECT_EQ(AnalyticsService::started(), c.started) << c.status;
        EXPECT_EQ(log.count("error: Could not resolve all analytics service dependencies: " + std::string(c.status)),
                  c.errors);
        MyAnalytic::LevelFinished(1);
        EXPECT_TRUE(log.contains("social SDK: app event LevelFinished_01")) << "events are still sent";
    }
}

}  // namespace
}  // namespace hoyo

// What the bot's search takes: a sequence that holes in fewer shots than it may is not
// taken (from level 6 on a course must need at least half its 3-star value), and what it
// returns replays from the level's start.
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "CourseBot.h"

namespace hoyo::test {
namespace {

TEST(CourseBotSearch, FewestShotsIsHalfTheThreeStarValueFromLevelSix) {
    struct Row {
        int level, threeStars, fewest;
    };
    for (Row r : {Row{1, 4, 1}, Row{5, 5, 1}, Row{6, 5, 3}, Row{12, 4, 2}, Row{42, 9, 5}, Row{60, 15, 8}})
        EXPECT_EQ(CourseBot::fewestShots(r.level, r.threeStars), r.fewest) << "level " << r.level;
}

struct Case {
    const char* name;
    int level;
    int minShots;
};

class CourseBotSearch : public ::testing::TestWithParam<Case> {};

// Level 1 gives way to one shot and level 3 to two or three: asked for more, the bot
// plays on past the shots that hole and still holes, in at least that many.
TEST_P(CourseBotSearch, HolesInNoFewerShotsThanAllowed) {
    const Case& c = GetParam();
    CourseBot::Settings settings;
    settings.level = c.level;
    settings.minShots = c.minShots;
    settings.dataDir = std::filesystem::temp_directory_path() /
                       ("hoyo-search-" + std::to_string(getpid()) + "-" + c.name);
    CourseBot bot(settings);
    CourseBot::Result result = bot.search();
    std::filesystem::remove_all(settings.dataDir);
    ASSERT_TRUE(result.holed);
    EXPECT_TRUE(result.verified);
    EXPECT_GE(static_cast<int>(result.shots.size()), c.minShots);
    EXPECT_LE(static_cast<int>(result.shots.size()), bot.threeStarShots());
    EXPECT_TRUE(bot.evaluate(result.shots).holed);
}

INSTANTIATE_TEST_SUITE_P(Levels, CourseBotSearch,
                         ::testing::Values(Case{"P1any", 1, 0}, Case{"P1atLeast2", 1, 2}, Case{"P1atLeast3", 1, 3},
                                           Case{"P3atLeast4", 3, 4}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hoyo::test

// The bot's parked copies of the game (forked after each shot, the scenery's drawn objects
// dropped) reach exactly the states a replay from the level's start reaches: the same
// shots leave the ball at the same spot, bit for bit, with the same count.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "CourseBot.h"

namespace hoyo::test {
namespace {

const std::filesystem::path kSource = HOYO_SOURCE_DIR;

// The shots of a stored proof, in order.
std::vector<CourseBot::Shot> proofShots(int level) {
    std::ifstream in(kSource / "tests" / "courses" / "proofs" / ("P" + std::to_string(level) + ".txt"));
    std::vector<CourseBot::Shot> shots;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string command;
        CourseBot::Shot s;
        if (words >> command && command == "shoot" && words >> s.dx >> s.dz) shots.push_back(s);
    }
    return shots;
}

struct Case {
    const char* name;
    int level;
    std::vector<CourseBot::Shot> shots;  // empty: the level's proof
};

class ParkedGame : public ::testing::TestWithParam<Case> {};

TEST_P(ParkedGame, ReachesTheSameRestingSpotsAsAReplayFromTheStart) {
    const Case& c = GetParam();
    if (!std::filesystem::exists(kSource / "assets" / "courses" / ("P" + std::to_string(c.level) + ".json")))
        GTEST_SKIP() << "level " << c.level << " has no course yet";
    std::vector<CourseBot::Shot> shots = c.shots.empty() ? proofShots(c.level) : c.shots;
    ASSERT_FALSE(shots.empty());
    CourseBot::Settings settings;
    settings.level = c.level;
    settings.dataDir = std::filesystem::temp_directory_path() /
                       ("hoyo-parked-" + std::to_string(getpid()) + "-" + c.name);
    CourseBot bot(settings);
    std::vector<CourseBot::Outcome> parked = bot.evaluateParked(shots);
    ASSERT_FALSE(parked.empty());
    // After the first shot and after the last one played (a holed ball ends the sequence).
    for (std::size_t k : {std::size_t(0), parked.size() - 1}) {
        std::vector<CourseBot::Shot> prefix(shots.begin(), shots.begin() + static_cast<long>(k + 1));
        CourseBot::Outcome replay = bot.evaluate(prefix);
        SCOPED_TRACE("after shot " + std::to_string(k + 1));
        EXPECT_EQ(parked[k].ball.x, replay.ball.x);
        EXPECT_EQ(parked[k].ball.y, replay.ball.y);
        EXPECT_EQ(parked[k].ball.z, replay.ball.z);
        EXPECT_EQ(parked[k].shots, replay.shots);
        EXPECT_EQ(parked[k].holed, replay.holed);
    }
    std::filesystem::remove_all(settings.dataDir);
}

// The same shots played again from the level's start in the same process, after the first
// play and after the parked copies: a level loaded again must not roll a hair differently
// (a player's retry, and the bot's own check of the sequence it found).
TEST_P(ParkedGame, ALevelPlayedAgainInTheSameRunEndsTheSameWay) {
    const Case& c = GetParam();
    if (!std::filesystem::exists(kSource / "assets" / "courses" / ("P" + std::to_string(c.level) + ".json")))
        GTEST_SKIP() << "level " << c.level << " has no course yet";
    std::vector<CourseBot::Shot> shots = c.shots.empty() ? proofShots(c.level) : c.shots;
    CourseBot::Settings settings;
    settings.level = c.level;
    settings.dataDir = std::filesystem::temp_directory_path() /
                       ("hoyo-again-" + std::to_string(getpid()) + "-" + c.name);
    CourseBot bot(settings);
    CourseBot::Outcome first = bot.evaluate(shots);
    for (int again = 1; again <= 2; ++again) {
        CourseBot::Outcome next = bot.evaluate(shots);
        SCOPED_TRACE("play " + std::to_string(again + 1));
        EXPECT_EQ(next.ball.x, first.ball.x);
        EXPECT_EQ(next.ball.y, first.ball.y);
        EXPECT_EQ(next.ball.z, first.ball.z);
        EXPECT_EQ(next.shots, first.shots);
    }
    std::filesystem::remove_all(settings.dataDir);
}

// Proofs hole their courses; the hand-made sequences leave the ball out on the fairway,
// bounce it off walls, and send it into water (put back) before the next shot.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ParkedGame,
    ::testing::Values(Case{"P3proof", 3, {}}, Case{"P4proof", 4, {}},
                      Case{"P1short", 1, {{0.0f, -0.6f}, {0.3f, -0.8f}, {-0.4f, -0.5f}}},
                      Case{"P3walls", 3, {{2.5f, 1.0f}, {-3.0f, -0.5f}, {1.0f, -3.0f}}},
                      Case{"P16water", 16, {{-3.0f, 0.0f}, {3.0f, -1.0f}, {0.0f, -3.0f}, {-2.0f, -2.0f}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hoyo::test

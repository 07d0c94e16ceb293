#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <regex>
#include <sstream>
#include <string_view>

#include <gtest/gtest.h>

#include "OneCourseAssets.h"
#include "game/CargoEstrellasNiveles.h"
#include "support/Process.h"

namespace hoyo::test {
namespace {

// A line of the output that holds every part, whatever the wording around them: tests pin
// what a line names, not its text.
bool lineWith(const std::string& output, std::initializer_list<std::string_view> parts) {
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (std::all_of(parts.begin(), parts.end(), [&](std::string_view p) { return line.find(p) != std::string::npos; }))
            return true;
    return false;
}

std::string botBinary() { return std::string(HOYO_BINARY_DIR) + "/hoyo-bot"; }

// The last "state" line of a run, as key=value pairs.
std::map<std::string, std::string> lastState(const std::string& output) {
    std::map<std::string, std::string> state;
    std::istringstream in(output);
    std::string line, last;
    while (std::getline(in, line))
        if (line.rfind("level=", 0) == 0) last = line;
    std::istringstream words(last);
    for (std::string w; words >> w;)
        if (auto eq = w.find('='); eq != std::string::npos) state[w.substr(0, eq)] = w.substr(eq + 1);
    return state;
}

class CourseBot : public ::testing::TestWithParam<int> {};

// The bot holes each built course within its 3-star value, and its printed sequence
// replays through the game's own script runner with the same count.
TEST_P(CourseBot, HolesTheCourseAndTheScriptReplaysIt) {
    int level = GetParam();
    auto bot = runProcess({botBinary(), "--level", std::to_string(level)});
    ASSERT_EQ(bot.exitCode, 0) << bot.output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(bot.output, m, std::regex("# shots: (\\d+)"))) << bot.output;
    int shots = std::stoi(m[1]);
    int threeStars = CargoEstrellasNiveles::tabla()[static_cast<std::size_t>(level - 1)].tres;
    EXPECT_LE(shots, threeStars);

    TempDir tmp("bot-replay");
    auto replay = runProcess({hoyoBinary(), "--headless", "--data-dir", tmp.path() + "/data", "--script",
                              tmp.file("replay.txt", bot.output)});
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    auto state = lastState(replay.output);
    EXPECT_EQ(state["finJuego"], "true") << replay.output;
    EXPECT_EQ(state["tirosHechos"], std::to_string(shots));
    EXPECT_EQ(state["estrellas"], "3");
}

INSTANTIATE_TEST_SUITE_P(BuiltCourses, CourseBot, ::testing::Values(1, 2, 3, 4, 5));

// A long flat green: how far pulls send the ball, and that it comes to a dead stop.
TEST(Feel, PullLengthSetsTheShotAndTheBallComesToRest) {
    TempDir tmp("feel");
    OneCourseAssets assets(
        tmp, R"({"level": 1, "spawn": [0,0,0], "hole": [0,0,70], "pieces": [{"type":"flat","from":[-2,-2],"to":[2,72]}]})");
    struct Case {
        float pull, nearest, farthest;
    };
    const Case cases[] = {{3.0f, 15.0f, 25.0f}, {0.3f, 0.2f, 2.0f}};
    for (const Case& c : cases) {
        std::ostringstream script;
        script << "level 1\nshoot 0 " << -c.pull << "\n";
        for (int i = 0; i < 6; ++i) script << "seconds 1\nstate\n";
        auto run = runProcess({hoyoBinary(), "--headless", "--data-dir", tmp.path() + "/data-" + std::to_string(c.pull),
                               "--script", tmp.file("feel.txt", script.str())});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        auto state = lastState(run.output);
        EXPECT_EQ(state["bolaquieta"], "true") << "at rest within 6 s of the shot";
        std::smatch m;
        std::string ball = state["ball"];
        ASSERT_TRUE(std::regex_search(ball, m, std::regex("\\(([-0-9.]+),([-0-9.]+),([-0-9.]+)\\)"))) << ball;
        float z = std::stof(m[3]);
        EXPECT_GE(z, c.nearest) << "pull " << c.pull;
        EXPECT_LE(z, c.farthest) << "pull " << c.pull;
    }
}

TEST(MissingCourse, IsAnErrorLineAndAnEndNotACrash) {
    TempDir tmp("missing");
    auto run = runProcess({hoyoBinary(), "--headless", "--data-dir", tmp.path() + "/data", "--script",
                           tmp.file("s.txt", "level 61\nframes 10\nstate\n")});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(lineWith(run.output, {"error: ", "level 61", "Prefabs/Niveles/P61"})) << run.output;
}

}  // namespace
}  // namespace hoyo::test

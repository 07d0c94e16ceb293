/*
 * Plays the game through its own binary, headless and driven by small scripts, and judges it by
 * exit code and printed output. Each test has its own temporary directory, so it starts without
 * saved progress. The restart test runs the binary twice on one data directory, which is all that
 * links the two runs.
 */
#include <gtest/gtest.h>

#include "support/Process.h"

namespace hoyo::test {
namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A fresh player: launch, menu, grid, level 1 won with a putt, home; then a new run of the
// game finds level 2 unlocked and level 1's stars on the grid.
TEST(AppFlow, ProgressSurvivesARestart) {
    TempDir tmp("flow");
    std::string data = tmp.path() + "/data";
    // Grid names count from 0, so "Level (0)" is level 1. The lock on level 2 is queried before
    // the shot, while nothing is won yet, and wait-rest comes before state so that the line shows
    // the finished hole.
    auto first = runProcess({hoyoBinary(), "--headless", "--data-dir", data, "--script",
                             tmp.file("play.txt",
                                      "frames 10\n"
                                      "click Jugar\n"
                                      "frames 5\n"
                                      "active Level (1)/Candado\n"
                                      "click Level (0)\n"
                                      "shoot 0 -1.9\n"
                                      "wait-rest\n"
                                      "state\n"
                                      "seconds 3\n"
                                      "click GanarInicio\n"
                                      "frames 5\n"
                                      "quit\n")});
    // Stops here on failure, since the second run relies on the progress saved by this one.
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_TRUE(has(first.output, "Level (1)/Candado active")) << "level 2 starts locked";
    EXPECT_TRUE(has(first.output, "level=1 tirosHechos=1 tirosMax=8 bolaquieta=true finJuego=true estrellas=3"))
        << first.output;

    // A new process keeps nothing in memory from the first, so the star and the unlocked level
    // must come from the data directory.
    auto second = runProcess({hoyoBinary(), "--headless", "--data-dir", data, "--script",
                              tmp.file("look.txt",
                                       "frames 10\n"
                                       "click Jugar\n"
                                       "frames 5\n"
                                       "active Level (0)/Star3\n"
                                       "active Level (1)/Candado\n"
                                       "active Level (2)/Candado\n"
                                       "click Level (1)\n"
                                       "state\n"
                                       "quit\n")});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_TRUE(has(second.output, "Level (0)/Star3 active")) << second.output;
    EXPECT_TRUE(has(second.output, "Level (1)/Candado inactive"));
    // One win opens only the next level: level 2 is unlocked and level 3 stays locked.
    EXPECT_TRUE(has(second.output, "Level (2)/Candado active"));
    EXPECT_TRUE(has(second.output, "level=2 tirosHechos=0")) << "level 2 opens from the grid";
}

TEST(AppFlow, TheBackKeyDuringPlayReturnsToTheMenuAndTheMediationStartsOnce) {
    TempDir tmp("back");
    // The back key comes 30 frames into the level. The second click on Jugar needs the menu, and
    // an active Spacer shows that the grid opened from it.
    auto run = runProcess({hoyoBinary(), "--headless", "--data-dir", tmp.path() + "/data", "--script",
                           tmp.file("back.txt",
                                    "frames 10\nclick Jugar\nframes 5\nclick Level (0)\nframes 30\n"
                                    "key back\nframes 10\nclick Jugar\nframes 5\n"
                                    "active Spacer\nquit\n")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(has(run.output, "Spacer active")) << "back in the menu, the grid opens again:\n" << run.output;
    // The first and last positions differ as soon as the line is printed twice, which would happen
    // if returning to the menu started the mediation again.
    EXPECT_EQ(run.output.find("aaa PubliController-1: Start()"), run.output.rfind("aaa PubliController-1: Start()"))
        << "the mediation starts once";
}

}  // namespace
}  // namespace hoyo::test

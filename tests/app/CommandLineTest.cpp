/*
 * Runs the built program as a child process and judges it by its exit code, its output and the
 * files it leaves in a data folder. Bad arguments and bad scripts are expected to end with 2, an
 * unusable data folder with 1 and a normal run with 0. Each test that needs files works in a
 * temporary folder of its own, and passing the same data folder to two runs shows what is kept
 * between them.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/Process.h"

namespace hoyo::test {
namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A line of the output that holds every part, whatever the wording around them.
bool lineWith(const std::string& output, std::initializer_list<std::string> parts) {
    // Searching the whole output for each part would also accept parts scattered over different
    // lines, so each line is tested by itself.
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (std::all_of(parts.begin(), parts.end(), [&](const std::string& p) { return has(line, p); })) return true;
    return false;
}

TEST(CommandLine, HelpAndBadFlags) {
    auto help = runProcess({hoyoBinary(), "--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* flag : {"--data-dir", "--headless", "--script", "--log-file"}) EXPECT_TRUE(has(help.output, flag)) << flag;

    auto bad = runProcess({hoyoBinary(), "--no-such-flag"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(has(bad.output, "Usage:"));
}

TEST(CommandLine, BadInputGivesAClearMessageAndExitCode) {
    TempDir tmp("cli");
    // A plain file stands where a parent folder is needed, so creating "/data" below it fails
    // whatever rights the user running the tests has.
    std::string notAFolder = tmp.file("plain-file", "x");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // Exit code 1 marks a folder that cannot be used, 2 an argument that cannot be accepted.
    // "0x720" has the right form but no width, and "1280x720x24" starts with a valid size, so the
    // value has to be checked to its end.
    const Case cases[] = {
        {"unwritable data folder", {"--headless", "--frames", "1", "--data-dir", notAFolder + "/data"}, 1,
         "cannot be written"},
        {"missing script", {"--headless", "--data-dir", tmp.path() + "/d", "--script", tmp.path() + "/nope.txt"}, 2,
         "cannot read the script"},
        {"window size without a height", {"--headless", "--window-size", "1280"}, 2, "WIDTHxHEIGHT"},
        {"window size of nothing", {"--headless", "--window-size", "0x720"}, 2, "WIDTHxHEIGHT"},
        {"window size with more after it", {"--headless", "--window-size", "1280x720x24"}, 2, "WIDTHxHEIGHT"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv{hoyoBinary()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        auto r = runProcess(argv);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.output;
        EXPECT_TRUE(has(r.output, c.message)) << c.name << "\n" << r.output;
    }
}

TEST(Script, AMalformedLineStopsEverythingBeforeItRuns) {
    TempDir tmp("script-bad");
    struct Case {
        std::string script;
        std::string message;
    };
    const Case cases[] = {
        {"frames 2\npref-set a 1\nfly away\n", "line 3: unknown command \"fly\""},
        {"frames two\n", "line 1: frames argument 1 must be an integer"},
        {"# comment\n\npref-set a\n", "line 3: pref-set expects 2 argument(s)"},
        {"clock LATER\n", "line 1: clock expects SET T or +S"},
    };
    for (const Case& c : cases) {
        // The cases share one folder. That works only because none of them creates the store; one
        // that did would make the later cases fail too.
        std::string data = tmp.path() + "/data";
        auto r = runProcess({hoyoBinary(), "--headless", "--data-dir", data, "--script", tmp.file("s.txt", c.script)});
        EXPECT_EQ(r.exitCode, 2) << c.script;
        EXPECT_TRUE(has(r.output, c.message)) << r.output;
        // The script of the first case holds a valid pref-set, so the missing store file is the
        // sign that it was not carried out.
        EXPECT_FALSE(std::filesystem::exists(data + "/prefs.sqlite3")) << "nothing ran for: " << c.script;
    }
}

TEST(Script, RunsATestSceneAndKeepsPrefsAcrossRuns) {
    TempDir tmp("script-run");
    std::string data = tmp.path() + "/data";
    // The unknown scene comes before pref-dump, so the dump also shows that this error does not
    // end the script. The last line comes after quit and must have no effect.
    std::string script = tmp.file("s.txt",
                                  "scene Test\n"
                                  "frames 60\n"
                                  "pref-set nivel 4\n"
                                  "pref-set Coins -2\n"
                                  "seconds 1.5\n"
                                  "clock SET 1700000000\n"
                                  "clock +30\n"
                                  "key back\n"
                                  "scene Nowhere\n"
                                  "pref-dump\n"
                                  "quit\n"
                                  "pref-set never 1\n");
    auto first = runProcess({hoyoBinary(), "--headless", "--data-dir", data, "--script", script});
    EXPECT_EQ(first.exitCode, 0) << first.output;
    EXPECT_TRUE(has(first.output, "Test scene: spinner started"));
    // 60 frames add up to a game time of 1, so a headless frame advances the game by 1/60 of a
    // second.
    EXPECT_TRUE(has(first.output, "Test scene: 60 frames, game time 1"));
    EXPECT_TRUE(lineWith(first.output, {"error: ", "\"Nowhere\""})) << "the unknown scene is named";
    // The dump is ordered by key and not by time of writing: nivel was set first, yet Coins
    // precedes it, upper case sorting before lower case.
    EXPECT_TRUE(has(first.output, "Coins=-2\nnivel=4\n")) << first.output;
    EXPECT_FALSE(has(first.output, "never=1"));

    std::ifstream log(data + "/hoyo.log");
    // The empty braces make the end-of-stream iterator, so the whole file is read. The child has
    // already exited, so the log is complete.
    std::string logText((std::istreambuf_iterator<char>(log)), {});
    EXPECT_TRUE(has(logText, "Test scene: spinner started")) << "the log file gets the lines too";

    // This script sets nothing, so the values it prints can only come from what the first run left
    // in the data folder.
    auto second = runProcess(
        {hoyoBinary(), "--headless", "--data-dir", data, "--script", tmp.file("t.txt", "pref-dump\n")});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(has(second.output, "Coins=-2\nnivel=4\n")) << "a normal exit flushed the store:\n" << second.output;
}

}  // namespace
}  // namespace hoyo::test

/*
 * Checks that a settings file which cannot be used costs its settings and an error line, but does
 * not stop the program. The first two tests call SdkProfile::load directly and read the messages
 * through LogCapture. The last one puts bad files in a data folder, starts the real executable on
 * it and searches its output for the same kind of line. Both ways end in errorLineWith, which
 * looks for the file and the reason together.
 */
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/sdk/SdkProfile.h"
#include "support/Process.h"

namespace hoyo::test {
namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// An error line that names every part, whatever the wording around them: the tests pin the
// file and the reason, not the text.
bool errorLineWith(const std::vector<std::string>& lines, std::initializer_list<std::string> parts) {
    // All parts must stand on one and the same line: a path in one error and the reason in another
    // do not count as a match.
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.starts_with("error: ") &&
               std::all_of(parts.begin(), parts.end(), [&](const std::string& p) { return has(line, p); });
    });
}
// Splits the output of a process into lines and hands them to the overload above, so captured logs
// and process output are judged by the same rule.
bool errorLineWith(const std::string& output, std::initializer_list<std::string> parts) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return errorLineWith(lines, parts);
}

// Puts all the openings before all the closings: nested(2, "[", "]") gives "[[]]". Nothing is
// placed in the middle, so with an opening like {"a": the innermost value is absent, and a reader
// reports the depth only if it gives up before reaching the middle.
std::string nested(int depth, const std::string& open, const std::string& close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

TEST(SdkProfileFile, ThatCannotBeUsedLogsWhyAndGivesTheDefaults) {
    TempDir tmp("sdk-profile");
    std::string fifo = tmp.path() + "/fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string file;
        std::string reason;
    };
    // Several rows carry loggerThrows: true next to or inside the faulty part. Since the test
    // expects false, a loader that kept the readable half of a bad file, or looked inside the
    // top-level array, would fail. In the row over a megabyte the text alone is 1048576 bytes, and
    // the JSON around it takes the file past the limit.
    const Case cases[] = {
        {"100000 nested arrays", tmp.file("deep.json", R"({"analytics": )" + nested(100000, "[", "]") + "}"),
         "it is nested deeper than 32 levels"},
        {"a named pipe", fifo, "it is not a regular file"},
        {"a folder", tmp.path(), "it is not a regular file"},
        {"over a megabyte", tmp.file("big.json", R"({"x": ")" + std::string(1 << 20, 'x') + R"("})"),
         "it is larger than 1048576 bytes"},
        {"not an object", tmp.file("array.json", R"([{"social": {"loggerThrows": true}}])"),
         "it does not hold a JSON object"},
        {"a group that is no object", tmp.file("group.json", R"({"social": true})"),
         "\"social\" is not a JSON object"},
        {"a flag that is no boolean", tmp.file("flag.json", R"({"social": {"loggerThrows": "yes"}})"),
         "\"social.loggerThrows\" is not true or false"},
        {"a status that is no text", tmp.file("status.json", R"({"analytics": {"dependencyStatus": 3}, "social": {"loggerThrows": true}})"),
         "\"analytics.dependencyStatus\" is not a text"},
        {"broken JSON", tmp.file("broken.json", R"({"social": )"), "it is not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so an error line from an earlier file cannot satisfy this
        // one.
        LogCapture log;
        SdkProfile profile = SdkProfile::load(c.file);
        EXPECT_EQ(profile.analyticsDependencyStatus, "Available");
        EXPECT_FALSE(profile.analyticsLoggerThrows);
        EXPECT_FALSE(profile.socialLoggerThrows);
        EXPECT_TRUE(errorLineWith(log.lines(), {"SDK profile", c.file, c.reason})) << testing::PrintToString(log.lines());
    }
}

TEST(SdkProfileFile, AGoodOneIsReadAndAMissingOneIsSilent) {
    TempDir tmp("sdk-profile-good");
    LogCapture log;
    // The group "other" is not one the profile uses and must be passed over without a message, and
    // the absent "social" group leaves its flag at the default.
    SdkProfile profile = SdkProfile::load(tmp.file(
        "p.json", R"({"analytics": {"dependencyStatus": "UnavailableUpdating", "loggerThrows": true}, "other": [1]})"));
    EXPECT_EQ(profile.analyticsDependencyStatus, "UnavailableUpdating");
    EXPECT_TRUE(profile.analyticsLoggerThrows);
    EXPECT_FALSE(profile.socialLoggerThrows);
    // A file that does not exist is a normal state, unlike one that exists and cannot be used. The
    // capture began before both loads, so the empty log below covers the two of them.
    SdkProfile missing = SdkProfile::load(tmp.path() + "/none.json");
    EXPECT_EQ(missing.analyticsDependencyStatus, "Available");
    EXPECT_TRUE(log.lines().empty()) << testing::PrintToString(log.lines());
}

// Through the real executable: the start goes on with the defaults and the log says why.
TEST(SettingsFiles, ThatCannotBeUsedDoNotStopTheGame) {
    struct Case {
        const char* name;
        std::string configJson;  // empty: a named pipe
        std::string sdkProfile;  // empty: a named pipe
        std::string reason;
    };
    const Case cases[] = {
        {"nested too deep", nested(20000, R"({"a":)", "}"), R"({"analytics":)" + nested(100000, "[", "]") + "}",
         "it is nested deeper than 32 levels"},
        {"named pipes", "", "", "it is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp("settings-files");
        std::string data = tmp.path() + "/data";
        // The folder has to exist before mkfifo, which does not create parent folders.
        std::filesystem::create_directories(data);
        for (const auto& [name, text] : {std::pair{"/config.json", c.configJson}, std::pair{"/sdk-profile.json", c.sdkProfile}}) {
            // Empty text selects the pipe. Nobody writes to it, so a start that opened it in the
            // plain way would wait for ever.
            if (text.empty()) {
                ASSERT_EQ(::mkfifo((data + name).c_str(), 0600), 0);
            } else {
                // tmp.file takes a path relative to the temporary folder, so "data" +
                // "/config.json" is the same place as data + name in the other branch.
                tmp.file(std::string("data") + name, text);
            }
        }
        auto r = runProcess({hoyoBinary(), "--headless", "--data-dir", data, "--script",
                             tmp.file("s.txt", "frames 2\npref-set seen 1\npref-dump\n")});
        EXPECT_EQ(r.exitCode, 0) << r.output;
        // Each file needs an error line of its own with its full path, so one bad file cannot hide
        // the other.
        EXPECT_TRUE(errorLineWith(r.output, {data + "/config.json", c.reason})) << r.output;
        EXPECT_TRUE(errorLineWith(r.output, {data + "/sdk-profile.json", c.reason})) << r.output;
        // seen=1 can come only from the script's pref-set followed by its pref-dump, so it shows
        // that the start got past both files and ran the script to its last line.
        EXPECT_TRUE(has(r.output, "seen=1")) << "the script ran: " << r.output;
    }
}

}  // namespace
}  // namespace hoyo::test

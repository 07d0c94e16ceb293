/*
 * Pins how automation scripts are refused before any of their commands run. The first two tests
 * call Automation::parse in process, on the command set that gameCommands builds, and look at its
 * result and error text. The last one starts the real executable with a script path, where the
 * file itself can be refused before its lines are looked at. A refused script must end the process
 * with exit code 2, name its reason in the output and leave no preferences database behind.
 */
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ads/AdCommands.h"
#include "app/GameCommands.h"
#include "platform/engine/Automation.h"
#include "platform/input/PointerCommands.h"
#include "shell/dialogs/DialogCommands.h"
#include "support/Process.h"

namespace hoyo::test {
namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The modules' commands as the game registers them (the app's own wait-net and screenshot
// aside, which take no numbers).
Automation gameCommands() {
    Automation a;
    addEngineCommands(a);
    PointerCommands::add(a);
    addGameCommands(a);
    addAdCommands(a);
    addDialogCommands(a);
    return a;
}

// Each of these once passed the check and then aborted the run in std::stof or std::stoi,
// or would have run for years.
TEST(ScriptNumbers, ThatNoCommandCanTakeAreLineErrors) {
    struct Case {
        const char* line;
        const char* message;
    };
    // The rows separate the reasons a number can be refused. 1e300 is a valid double, so it is
    // reported against the command's range, while 1e-40 lies within the range but below the
    // smallest normal float, about 1.2e-38, and gets the float message. nan and inf get the finite
    // message, 99999999999 exceeds a 32-bit int, and 1.5 is refused where an integer is needed.
    const Case cases[] = {
        {"scroll 1e300", "line 3: scroll argument 1 must be from -1000 to 1000: 1e300"},
        {"scroll 1e-40", "line 3: scroll argument 1 is too large or too close to 0 for a float: 1e-40"},
        {"scroll nan", "line 3: scroll argument 1 must be a finite number: nan"},
        {"press 1e300 -1e300", "line 3: press argument 1 must be from -1000000 to 1000000: 1e300"},
        {"press 10 -1e300", "line 3: press argument 2 must be from -1000000 to 1000000: -1e300"},
        {"move 1 nan", "line 3: move argument 2 must be a finite number: nan"},
        {"touch-begin 2e6 0", "line 3: touch-begin argument 1 must be from -1000000 to 1000000: 2e6"},
        {"touch-move 0 -inf", "line 3: touch-move argument 2 must be a finite number: -inf"},
        {"shoot 0 1e30", "line 3: shoot argument 2 must be from -100 to 100: 1e30"},
        {"shoot inf 0", "line 3: shoot argument 1 must be a finite number: inf"},
        {"shoot 0 1e-40", "line 3: shoot argument 2 is too large or too close to 0 for a float: 1e-40"},
        {"level 99999999999", "line 3: level argument 1 is beyond the range of an integer: 99999999999"},
        {"ad-banner 99999999999", "line 3: ad-banner argument 1 is beyond the range of an integer: 99999999999"},
        {"ad-inter -99999999999", "line 3: ad-inter argument 1 is beyond the range of an integer: -99999999999"},
        {"ad-rewarded 1.5", "line 3: ad-rewarded argument 1 must be an integer: 1.5"},
        {"frames 99999999999", "line 3: frames argument 1 is beyond the range of an integer: 99999999999"},
        {"seconds inf", "line 3: seconds argument 1 must be a finite number: inf"},
    };
    Automation automation = gameCommands();
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(automation.parse(std::string("level 1\n# a comment\n") + c.line + "\nstate\n", error)) << c.line;
        // rfind with position 0 matches at the start of the text only, so the message has to open
        // the error, and whatever follows it, such as a usage hint, is left free.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.line << "\n" << error;
    }
    // A NUL byte ends the text for strtof, not for std::stof, which then threw in the run.
    std::string error;
    // The length is given because a string built from the bare literal would stop at the NUL:
    // "scroll " is 7 characters, the NUL the 8th and the newline the 9th.
    EXPECT_FALSE(automation.parse(std::string("scroll \0\n", 9), error));
    EXPECT_EQ(error.rfind("line 1: scroll argument 1 must be a finite number", 0), 0u) << error;
}

// The scripts the tests, the bot and the docs use keep passing the check.
TEST(ScriptNumbers, TheScriptsInUseStillPass) {
    // These are parsed, not run, so names that only a running game could look up, such as scene
    // Nowhere, must pass. The rows also hold arguments with spaces, negative and exponent numbers
    // (-20, 1e5), and scroll 1000, which shows that the upper limit itself is allowed.
    const char* scripts[] = {
        "level 1\nshoot 0 -1.9\nwait-rest\nstate\n",
        "level 1\nframes 30\nshoot 0.125 -2.875\nwait-rest\nshoot -3 0.5\nwait-rest\nstate\n",
        "scene Test\nframes 60\npref-set nivel 4\npref-set Coins -2\nseconds 1.5\nclock SET 1700000000\n"
        "clock +30\nkey back\nscene Nowhere\npref-dump\nquit\n",
        "frames 10\nclick Jugar\nframes 5\nclick Level (0)\nframes 30\nkey back\nactive Level (0)/Star1\n",
        "ad-banner 0\nad-inter 0\nad-rewarded 0\nad-preload\nad-hide\ndialog\n",
        "press 100 200\nmove 130 200\nrelease\nscroll -2\ntouch-begin 50 60\ntouch-move 80 60\ntouch-end\n",
        "press -20 1e5\nscroll 1000\nscroll 0.5\nlevel 61\n",
    };
    Automation automation = gameCommands();
    for (const char* script : scripts) {
        std::string error;
        EXPECT_TRUE(automation.parse(script, error)) << script << "\n" << error;
    }
}

// Through the real executable: nothing in place of the script may hang or exhaust the start.
TEST(ScriptFile, ThatIsNoRegularFileOfBoundedSizeIsRefused) {
    TempDir tmp("script-file");
    std::string fifo = tmp.path() + "/fifo.txt";
    // Opening a pipe for reading normally blocks until a writer comes, and here none does, so a
    // program that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // One byte over the limit of 1048576. The content is a single comment line, which leaves the
    // size as the reason for refusal.
    std::string big = tmp.file("big.txt", std::string((1 << 20) + 1, '#'));
    struct Case {
        std::string script;
        std::string message;
    };
    // The first four rows are refused because of what the path is or how large it is. The last two
    // are small regular files, so they get as far as the number check and show its messages
    // reaching the program's output.
    const Case cases[] = {
        {"/dev/zero", "hoyo: cannot read the script /dev/zero: it is not a regular file"},
        {fifo, "hoyo: cannot read the script " + fifo + ": it is not a regular file"},
        {tmp.path(), "hoyo: cannot read the script " + tmp.path() + ": it is not a regular file"},
        {big, "hoyo: cannot read the script " + big + ": it is larger than 1048576 bytes"},
        {tmp.file("huge.txt", "frames 1\nscroll 1e300\n"),
         "line 2: scroll argument 1 must be from -1000 to 1000: 1e300 (usage: scroll D)"},
        {tmp.file("tiny.txt", "press 1e-300 5\n"), "line 1: press argument 1 is too large or too close to 0 for a float"},
    };
    for (const Case& c : cases) {
        std::string data = tmp.path() + "/data";
        auto r = runProcess({hoyoBinary(), "--headless", "--data-dir", data, "--script", c.script});
        EXPECT_EQ(r.exitCode, 2) << c.script << "\n" << r.output;
        EXPECT_TRUE(has(r.output, c.message)) << r.output;
        // In huge.txt the first line is valid and the second is not, so this also stands for the
        // rule that the whole script is checked before its first command runs. The data folder is
        // shared by the cases, so a database left by one would fail the later ones too.
        EXPECT_FALSE(std::filesystem::exists(data + "/prefs.sqlite3")) << "nothing ran for " << c.script;
    }
}

}  // namespace
}  // namespace hoyo::test

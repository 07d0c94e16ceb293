/*
 * Checks which addresses UrlOpener accepts, how it hands one to a program and what it logs on
 * failure. Most cases start real programs: a script that records its arguments, /bin/true and
 * /bin/false. open() returns before the program has ended, so a test calls reapAll() before it
 * looks at the outcome.
 */
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/device/RecordingUrlOpener.h"
#include "platform/device/UrlOpener.h"
#include "platform/engine/Log.h"

namespace hoyo::test {
namespace {

namespace fs = std::filesystem;

// A shell would split this at the spaces and act on the semicolons, substitutions and quote; the
// touch command would then leave a file the test can look for.
const std::string kTricky = "https://example.com/a b;touch /tmp/hoyo-pwned;$(id)`id`&x=\"'|>";

// Reaps until every started program has ended; a real-time guard keeps a stuck child from
// hanging the suite.
void reapAll(UrlOpener& opener) {
    auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (opener.running() > 0 && std::chrono::steady_clock::now() < guard) {
        opener.reap();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_EQ(opener.running(), 0u) << "a started program never ended";
}

// A script that writes how many arguments it got and each one on its own line.
class ArgumentRecorder {
public:
    ArgumentRecorder() : dir_(fs::path(::testing::TempDir()) / ("hoyo-opener-" + std::to_string(::getpid()))) {
        fs::create_directories(dir_);
        // With one argument the output is "1", then the address on its own line.
        std::ofstream(script()) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << (dir_ / "args").string() << "\"\n";
        // The script is started directly as a program, so it needs the execute permission.
        fs::permissions(script(), fs::perms::owner_all);
    }
    ~ArgumentRecorder() { fs::remove_all(dir_); }
    fs::path script() const { return dir_ / "record-args.sh"; }
    std::string written() const {
        std::stringstream text;
        // If the script never ran there is nothing to copy and the result is empty, which fails
        // the comparison.
        text << std::ifstream(dir_ / "args").rdbuf();
        return text.str();
    }

private:
    fs::path dir_;
};

TEST(UrlOpener, AnAddressWithShellCharactersReachesTheProgramAsOneArgument) {
    ArgumentRecorder recorder;
    UrlOpener opener(recorder.script().string());
    ASSERT_TRUE(opener.open(kTricky));
    reapAll(opener);
    EXPECT_EQ(recorder.written(), "1\n" + kTricky + "\n");
    EXPECT_FALSE(fs::exists("/tmp/hoyo-pwned"));
}

TEST(UrlOpener, TheRecordingOpenerKeepsTheAddressWhole) {
    RecordingUrlOpener opener;
    // Calling through the base type checks that code holding a plain UrlOpener reaches the
    // recorder.
    UrlOpener& asService = opener;
    EXPECT_TRUE(asService.open(kTricky));
    EXPECT_TRUE(asService.open("market://details?id=com.hoyo.game"));
    EXPECT_EQ(opener.opened(), (std::vector<std::string>{kTricky, "market://details?id=com.hoyo.game"}));
}

TEST(UrlOpener, FailuresToStartAndNonZeroExitsAreLogged) {
    LogCapture log;
    UrlOpener missing("/nonexistent/hoyo-no-such-program");
    EXPECT_FALSE(missing.open("https://example.com/"));
    EXPECT_TRUE(log.contains("error: cannot start /nonexistent/hoyo-no-such-program to open https://example.com/"));

    UrlOpener failing("/bin/false");
    // Starting succeeds, so open() returns true; the exit status is known only after reaping.
    EXPECT_TRUE(failing.open("https://example.com/x"));
    reapAll(failing);
    EXPECT_TRUE(log.contains("could not open https://example.com/x (exit status 1)"));

    // Drops the earlier errors, so the empty log below speaks for the successful program alone.
    log.clear();
    UrlOpener fine("/bin/true");
    EXPECT_TRUE(fine.open("https://example.com/y"));
    reapAll(fine);
    EXPECT_TRUE(log.lines().empty());
}

TEST(UrlOpener, OnlyWebStoreAndMailAddressesAreOpened) {
    struct Case {
        const char* url;
        bool opened;
    };
    // The scheme is matched without regard to case. A leading dash is refused even before "https",
    // and so is a line break inside an otherwise good address.
    const Case cases[] = {
        {"https://example.com/", true},
        {"http://127.0.0.1:8080/politica.html", true},
        {"market://details?id=com.hoyo.game", true},
        {"mailto:hola@example.com", true},
        {"HTTPS://example.com/", true},
        {"file:///etc/passwd", false},
        {"--help", false},
        {"-https://x", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"", false},
        {"https://example.com/\nsecond", false},
    };
    RecordingUrlOpener opener;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // An empty problem text means the address is acceptable, and open() must reach the same
        // verdict.
        EXPECT_EQ(UrlOpener::addressProblem(c.url).empty(), c.opened) << UrlOpener::addressProblem(c.url);
        EXPECT_EQ(opener.open(c.url), c.opened);
    }
}

}  // namespace
}  // namespace hoyo::test

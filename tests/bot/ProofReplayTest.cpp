// Every shipped course has a proof (tests/courses/proofs/P<n>.txt, written by scripts/prove)
// that pins the course file's bytes and holes it within the level's 3-star value when the
// headless game plays it through its script commands.
#include <openssl/evp.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/GameCommands.h"
#include "game/CargoEstrellasNiveles.h"
#include "game/GlobalGameManager.h"
#include "game/ballController.h"
#include "platform/engine/Prefs.h"

namespace hoyo::test {
namespace {

const std::filesystem::path kSource = HOYO_SOURCE_DIR;

// Reads in binary mode so that the bytes reach the hash unchanged. A file that cannot be opened
// gives an empty string, not an error.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives 64 lower-case hex digits, the high half of each byte first: the byte 0x3f becomes "3f".
// The pin is compared as text, so case and order both count.
std::string sha256(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// The levels that have a course file, as the game finds them.
std::vector<int> levelsWithCourses() {
    // A level without a file is left out here and gets no Proof case; AllSixtyLevelsHaveACourse is
    // what reports it.
    std::vector<int> levels;
    for (int n = 1; n <= 60; ++n)
        if (std::filesystem::exists(kSource / "assets" / "courses" / ("P" + std::to_string(n) + ".json")))
            levels.push_back(n);
    return levels;
}

// The script commands as `hoyo --headless --script` runs them, on the app's own world;
// what they print is kept.
class ReplayHost : public ScriptHost {
public:
    // Holds only a reference, so the app must outlive the host.
    explicit ReplayHost(App& app) : app_(app) {}
    World& world() override { return app_.world(); }
    void runFrames(int frames) override { app_.runFrames(frames); }
    void print(const std::string& line) override { printed += line + "\n"; }
    // Records the request and lets the process go on, so the test can still read the world, the
    // code and the printed lines afterwards.
    void quit(int exitCode) override {
        stop = true;
        code = exitCode;
    }
    double frameTime() const override { return app_.frameTime(); }
    bool stop = false;
    // Stays 0 if the script never quits, so only a non-zero exit code fails the test.
    int code = 0;
    std::string printed;

private:
    App& app_;
};

class Proof : public ::testing::TestWithParam<int> {};

TEST_P(Proof, PinsTheCourseAndHolesItWithinTheThreeStarValue) {
    const int level = GetParam();
    const std::string course = "assets/courses/P" + std::to_string(level) + ".json";
    const std::filesystem::path proof = kSource / "tests" / "courses" / "proofs" / ("P" + std::to_string(level) + ".txt");
    ASSERT_TRUE(std::filesystem::exists(proof)) << course << " has no proof " << proof.string() << ": run `make prove`";
    const std::string text = readFile(proof);
    // The proof's first line must equal this text exactly. The hash covers the raw file, so even a
    // changed space in the course makes the proof stale.
    const std::string pin = "# proof of " + course + " " + sha256(readFile(kSource / course));
    ASSERT_EQ(text.substr(0, text.find('\n')), pin)
        << course << " changed since its proof was written (or the proof is not the bot's): run `make prove`";

    Options options;
    options.headless = true;
    options.logToConsole = false;
    options.dataDir = std::filesystem::temp_directory_path() /
                      ("hoyo-proof-" + std::to_string(getpid()) + "-" + std::to_string(level));
    // Starts from an empty folder, so that the stars read back below can only come from this
    // replay.
    std::filesystem::remove_all(options.dataDir);
    {
        // The app lives in its own block so that it is destroyed before its data folder is
        // removed.
        App app(options);
        // The three calls run in this order, and the first one to return true stops both the chain
        // and the test.
        ASSERT_FALSE(app.openDataDir() || app.openSettings() || app.openPlatform());
        std::string error;
        auto lines = app.automation().parse(text, error);
        ASSERT_TRUE(lines) << proof.string() << ": " << error;
        ReplayHost host(app);
        app.automation().run(*lines, host, host.stop);
        EXPECT_EQ(host.code, 0) << host.printed;

        // The table counts from 0, so level 1 is entry 0.
        const int value = CargoEstrellasNiveles::tabla()[static_cast<std::size_t>(level - 1)].tres;
        ballController* played = currentLevel(app.world());
        ASSERT_NE(played, nullptr) << "the proof does not play level " << level;
        ASSERT_NE(played->tracker(), nullptr);
        const int shots = played->tracker()->tirosHechos;
        EXPECT_EQ(played->nivelActual, level);
        EXPECT_TRUE(played->finJuego) << "the proof leaves the ball out of the cup: " << host.printed
                                      << "run `make prove`";
        EXPECT_LE(shots, value) << "more shots than the 3-star value";
        EXPECT_EQ(played->estrellas, 3);
        // The stars must also have reached the stored preferences; a missing key reads as 0 and
        // fails.
        EXPECT_EQ(app.world().prefs().getInt("estrellas" + std::to_string(level), 0), 3);
        if (level >= 6) {
            // Doubling the shots avoids rounding a half: with a value of 5, 3 shots pass (6 >= 5)
            // and 2 fail (4 < 5).
            EXPECT_GE(shots * 2, value) << "the bot holes level " << level << " in " << shots
                                        << " shots, under half its 3-star value: the course is too easy for its level";
        }
    }
    std::filesystem::remove_all(options.dataDir);
}

INSTANTIATE_TEST_SUITE_P(ShippedCourses, Proof, ::testing::ValuesIn(levelsWithCourses()),
                         [](const ::testing::TestParamInfo<int>& info) { return "P" + std::to_string(info.param); });

// Every button of the level grid leads to a course.
TEST(Proofs, AllSixtyLevelsHaveACourse) {
    // Gathers all the gaps before checking, so one failure lists them together.
    std::vector<int> missing;
    for (int n = 1; n <= 60; ++n)
        if (!std::filesystem::exists(kSource / "assets" / "courses" / ("P" + std::to_string(n) + ".json")))
            missing.push_back(n);
    std::ostringstream list;
    for (int n : missing) list << " " << n;
    EXPECT_TRUE(missing.empty()) << "levels without a course:" << list.str();
}

}  // namespace
}  // namespace hoyo::test

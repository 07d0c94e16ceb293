#include <csignal>
#include <fcntl.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <sqlite3.h>

#include "EngineFixture.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace hoyo::test {
namespace {

namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("hoyo-prefs-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "prefs.sqlite3";
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_, file_;
};

TEST_F(PrefsTest, ValuesReadBackWithDefaultsAndSurviveAReopen) {
    {
        Prefs p(file_);
        EXPECT_EQ(p.getInt("nivel"), 0);
        EXPECT_EQ(p.getInt("GDPR_Aceptado", 1), 1);
        EXPECT_FALSE(p.hasKey("nivel"));
        p.setInt("nivel", 12);
        p.setInt("LP_level-3stars", 0);
        p.setInt("min", INT32_MIN);
        EXPECT_TRUE(p.hasKey("nivel"));
        EXPECT_EQ(p.getInt("nivel", 5), 12);
        EXPECT_TRUE(p.flush());
        p.setInt("nivel", 13);  // persisted by the normal exit below
    }
    Prefs again(file_);
    EXPECT_EQ(again.getInt("nivel"), 13);
    EXPECT_TRUE(again.hasKey("LP_level-3stars"));
    EXPECT_EQ(again.getInt("min"), INT32_MIN);
}

TEST_F(PrefsTest, DeleteAllRemovesEveryKeyOnFlush) {
    {
        Prefs p(file_);
        p.setInt("a", 1);
        p.setInt("b", 2);
        p.flush();
        p.deleteAll();
        EXPECT_FALSE(p.hasKey("a"));
        p.setInt("c", 3);
        p.flush();
    }
    Prefs again(file_);
    EXPECT_EQ(again.all(), (std::map<std::string, std::int32_t>{{"c", 3}}));
}

TEST_F(PrefsTest, DamagedOrForeignFilesAreSetAsideNotOverwritten) {
    struct Case {
        const char* name;
        void (*make)(const fs::path&);
    };
    const Case cases[] = {
        {"garbage", [](const fs::path& f) { std::ofstream(f) << "this is not a database at all, just text"; }},
        {"foreign database",
         [](const fs::path& f) {
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE songs(title TEXT); INSERT INTO songs VALUES('x')", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
         }},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(file_);
        auto originalSize = fs::file_size(file_);
        LogCapture log;
        {
            Prefs p(file_);
            EXPECT_TRUE(p.all().empty()) << c.name;
            ASSERT_FALSE(p.movedAside().empty()) << c.name;
            EXPECT_TRUE(fs::exists(p.movedAside())) << c.name;
            EXPECT_EQ(fs::file_size(p.movedAside()), originalSize) << c.name << ": the old file is kept as it was";
            EXPECT_TRUE(log.contains("error: the settings store " + file_.string())) << c.name;
            p.setInt("x", 1);
        }
        Prefs reopened(file_);
        EXPECT_EQ(reopened.getInt("x"), 1) << c.name << ": the new store works";
        EXPECT_TRUE(reopened.movedAside().empty()) << c.name;
    }
}

// A child writes a generation of keys and flushes, again and again, and reports each
// finished flush through a pipe; it is killed at a random moment. The reopened store must
// hold one whole generation: the last reported one, or the one whose commit had finished
// when the kill came before the report.
TEST_F(PrefsTest, SurvivesBeingKilledAtRandomMoments) {
    std::mt19937 random(12345);
    for (int round = 0; round < 12; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            Prefs p(file_);
            for (std::int32_t gen = p.getInt("generation") + 1;; ++gen) {
                for (int k = 0; k < 20; ++k) p.setInt("key" + std::to_string(k), gen);
                p.setInt("generation", gen);
                if (!p.flush()) _exit(3);
                if (write(fds[1], &gen, sizeof gen) != sizeof gen) _exit(4);
            }
        }
        close(fds[1]);
        // Let the child finish one flush (however slow the disk), then kill it at a random
        // moment of the ones that follow.
        std::int32_t lastReported = 0, gen = 0;
        ASSERT_EQ(read(fds[0], &lastReported, sizeof lastReported), static_cast<ssize_t>(sizeof lastReported));
        usleep(static_cast<useconds_t>(random() % 40000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        while (read(fds[0], &gen, sizeof gen) == sizeof gen) lastReported = gen;
        close(fds[0]);

        Prefs reopened(file_);
        ASSERT_TRUE(reopened.movedAside().empty()) << "round " << round << ": reopen must succeed";
        std::int32_t stored = reopened.getInt("generation");
        EXPECT_TRUE(stored == lastReported || stored == lastReported + 1)
            << "round " << round << ": stored " << stored << ", last reported " << lastReported;
        for (int k = 0; k < 20; ++k)
            ASSERT_EQ(reopened.getInt("key" + std::to_string(k)), stored) << "round " << round << ": half a flush";
    }
}

TEST(Prefs, InMemoryStoreWorksWithoutAFile) {
    Prefs p;
    p.setInt("Coins", 4);
    EXPECT_TRUE(p.flush());
    EXPECT_EQ(p.getInt("Coins"), 4);
}

}  // namespace
}  // namespace hoyo::test

#include <csignal>
#include <fcntl.h>
#include <random>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>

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

// Holds a condition (a lock, a limit, another user) while the store opens and runs.
using Hold = std::shared_ptr<void>;

// A healthy store with the player's progress, closed cleanly.
void writeStore(const fs::path& file) {
    Prefs p(file);
    p.setInt("nivel", 5);
    p.setInt("estrellas3", 2);
    ASSERT_TRUE(p.flush());
}

sqlite3* openRaw(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    return db;
}

void execRaw(sqlite3* db, const char* sql) { ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

// Writes beyond `bytes` fail in this process, the way they fail on a full disk: SQLite
// cannot make the 32 KiB shared-memory file of a WAL store. No mount and no root needed.
Hold fileSizeLimit(rlim_t bytes) {
    struct Limit {
        rlimit before{};
        void (*sigxfsz)(int) = nullptr;
        explicit Limit(rlim_t bytes) {
            getrlimit(RLIMIT_FSIZE, &before);
            sigxfsz = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
            rlimit limit = before;
            limit.rlim_cur = bytes;
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        ~Limit() {
            setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, sigxfsz);
        }
    };
    return std::make_shared<Limit>(bytes);
}

// Root reads mode-000 files, so as root the file checks of this thread run as "nobody"
// (a changed file-system uid drops the override); the open then fails as it does for a player.
Hold asNobody() {
    struct Nobody {
        Nobody() { setfsuid(65534); }
        ~Nobody() { setfsuid(0); }
    };
    if (geteuid() != 0) return Hold();
    return std::make_shared<Nobody>();
}

// Whether this process can be refused a mode-000 file: any user but root, or root that may
// change its file-system uid.
bool modeZeroRefuses() {
    if (geteuid() != 0) return true;
    setfsuid(65534);
    bool changed = setfsuid(0) == 65534;
    return changed;
}

// Another connection that holds the store; `wholeFile` keeps even readers out.
Hold heldBy(const fs::path& file, bool wholeFile) {
    struct Holder {
        sqlite3* db;
        explicit Holder(sqlite3* d) : db(d) {}
        ~Holder() { sqlite3_close(db); }
    };
    auto holder = std::make_shared<Holder>(openRaw(file));
    if (wholeFile) {
        execRaw(holder->db, "PRAGMA locking_mode=EXCLUSIVE");
        execRaw(holder->db, "SELECT count(*) FROM prefs");
    } else {
        execRaw(holder->db, "BEGIN EXCLUSIVE");
    }
    return holder;
}

std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every kind of trouble a store can be in at start, and what the player gets: only a file
// that is damaged or not ours is set aside; one that cannot be used right now is left
// exactly as it was, its progress still played, and this run saves nothing.
TEST_F(PrefsTest, EachKindOfTroubleAtOpenHasItsOutcome) {
    enum class File { Kept, MovedAside };
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::function<Hold(const fs::path&)> hold;  // lasts the run: a lock, a limit, another user
        File file;
        std::int32_t nivel;  // what the run reads; 0 is the default
        bool saves;
        const char* log;  // part of a line naming the file
        bool errorLine;   // exactly one error line, else none
        std::int32_t nivelAfter;  // what the next run reads once the cause is gone
    };
    const Case cases[] = {
        {"disk full",
         writeStore, [](const fs::path&) { return fileSizeLimit(16 * 1024); },
         File::Kept, 5, false, "cannot be used now: disk I/O error", true, 5},
        {"locked by another connection",
         writeStore, [](const fs::path& f) { return heldBy(f, true); },
         File::Kept, 5, false, "cannot be used now: database is locked", true, 5},
        {"locked for writing by another connection",
         writeStore, [](const fs::path& f) { return heldBy(f, false); },
         File::Kept, 5, false, "could not save: database is locked", true, 5},
        {"unreadable (mode 000)",
         [](const fs::path& f) {
             writeStore(f);
             fs::permissions(f, fs::perms::none);
         },
         [](const fs::path&) { return asNobody(); },
         File::Kept, 0, false, "cannot be used now: unable to open database file (Permission denied)", true, 5},
        {"a folder in its place",
         [](const fs::path& f) { fs::create_directory(f); }, nullptr,
         File::Kept, 0, false, "cannot be used now: unable to open database file (Is a directory)", true, 0},
        {"half created: our id, no table",
         [](const fs::path& f) {
             sqlite3* db = openRaw(f);
             execRaw(db, "PRAGMA journal_mode=WAL; PRAGMA application_id=1215265135");
             sqlite3_close(db);
         },
         nullptr,
         File::Kept, 0, true, "has our id but no table; creating the table", false, 6},
        {"empty file",
         [](const fs::path& f) { std::ofstream{f}; }, nullptr,
         File::Kept, 0, true, nullptr, false, 6},
        {"not a database",
         [](const fs::path& f) { std::ofstream(f) << "this is not a database at all, just text"; }, nullptr,
         File::MovedAside, 0, true, "was set aside as", true, 6},
        {"foreign application id",
         [](const fs::path& f) {
             sqlite3* db = openRaw(f);
             execRaw(db, "PRAGMA application_id=42; CREATE TABLE prefs(key TEXT, value INTEGER);"
                         "INSERT INTO prefs VALUES('nivel', 9)");
             sqlite3_close(db);
         },
         nullptr,
         File::MovedAside, 0, true, "belongs to another program (application id 42)", true, 6},
        {"another program's database without an id",
         [](const fs::path& f) {
             sqlite3* db = openRaw(f);
             execRaw(db, "CREATE TABLE songs(title TEXT); INSERT INTO songs VALUES('x')");
             sqlite3_close(db);
         },
         nullptr,
         File::MovedAside, 0, true, "was set aside as", true, 6},
        {"corrupt",
         [](const fs::path& f) {
             {
                 Prefs p(f);
                 for (int k = 0; k < 400; ++k) p.setInt("estrellas" + std::to_string(k), k);
             }
             // Scribble over the table's pages past the header page.
             std::fstream out(f, std::ios::in | std::ios::out | std::ios::binary);
             out.seekp(4096 + 100);
             for (int i = 0; i < 6000; ++i) out.put(static_cast<char>(0xA5 ^ i));
         },
         nullptr,
         File::MovedAside, 0, true, "was set aside as", true, 6},
    };
    const bool canRefuseReads = modeZeroRefuses();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name).find("mode 000") != std::string::npos && !canRefuseReads) {
            std::cout << "[ SKIPPED  ] " << c.name << ": root without CAP_SETUID reads mode-000 files\n";
            continue;
        }
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::optional<std::string> before;
        {
            LogCapture log;
            c.make(file_);
            if (fs::is_regular_file(file_) && (geteuid() == 0 || fs::status(file_).permissions() != fs::perms::none))
                before = fileBytes(file_);
            auto originalSize = fs::is_regular_file(file_) ? fs::file_size(file_) : 0;
            Hold hold = c.hold ? c.hold(file_) : Hold();
            Prefs p(file_);
            EXPECT_EQ(p.getInt("nivel"), c.nivel);
            if (c.file == File::MovedAside) {
                ASSERT_FALSE(p.movedAside().empty());
                EXPECT_TRUE(fs::exists(p.movedAside()));
                EXPECT_EQ(fs::file_size(p.movedAside()), originalSize) << "the old file is kept as it was";
                EXPECT_TRUE(p.all().empty());
            } else {
                EXPECT_TRUE(p.movedAside().empty());
                EXPECT_TRUE(fs::exists(file_));
            }
            p.setInt("nivel", 6);
            EXPECT_EQ(p.getInt("nivel"), 6) << "the run plays on from memory";
            EXPECT_EQ(p.flush(), c.saves);
            p.setInt("estrellas1", 3);
            EXPECT_EQ(p.flush(), c.saves) << "a second save fails the same way, without a crash";
            std::string lines = testing::PrintToString(log.lines());
            EXPECT_EQ(log.count("error:"), c.errorLine ? 1 : 0) << "one line, not one per save: " << lines;
            EXPECT_EQ(log.count("error: the settings store " + file_.string()), c.errorLine ? 1 : 0) << lines;
            if (c.log) {
                EXPECT_TRUE(log.contains(c.log)) << lines;
            }
            if (!c.saves) {
                EXPECT_TRUE(log.contains("progress of this run will not be saved") || log.contains("could not save"))
                    << lines;
            }
        }
        // The cause gone, the file is the player's store again; one that this run could not
        // use is byte for byte what it was.
        if (fs::is_directory(file_)) continue;
        fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
        if (!c.saves && before) {
            EXPECT_TRUE(fileBytes(file_) == *before) << "the kept file was touched";
        }
        Prefs reopened(file_);
        EXPECT_TRUE(reopened.movedAside().empty());
        EXPECT_EQ(reopened.getInt("nivel"), c.nivelAfter);
        reopened.setInt("x", 1);
        EXPECT_TRUE(reopened.flush()) << "the store saves again";
    }
}

// A child writes a generation of keys and flushes, again and again, and reports each
// finished flush through a pipe; it is killed at a random moment. The reopened store must
// hold one whole generation: the last reported one, or the one whose commit had finished
// when the kill came before the report. The first rounds start with no file, so the kill
// may also land while the child creates the store: then the reopen must find a working
// store (not one that can never save again) with nothing or the first generation in it.
TEST_F(PrefsTest, SurvivesBeingKilledAtRandomMoments) {
    constexpr int kFirstStartRounds = 40;
    constexpr int kRounds = kFirstStartRounds + 12;
    std::mt19937 random(12345);
    for (int round = 0; round < kRounds; ++round) {
        const bool firstStart = round < kFirstStartRounds;
        if (firstStart) {
            fs::remove_all(dir_);
            fs::create_directories(dir_);
        }
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            Prefs p(file_);
            if (!p.saving()) _exit(2);
            for (std::int32_t gen = p.getInt("generation") + 1;; ++gen) {
                for (int k = 0; k < 20; ++k) p.setInt("key" + std::to_string(k), gen);
                p.setInt("generation", gen);
                if (!p.flush()) _exit(3);
                if (write(fds[1], &gen, sizeof gen) != sizeof gen) _exit(4);
            }
        }
        close(fds[1]);
        std::int32_t lastReported = 0, gen = 0;
        if (firstStart) {
            // Somewhere in the first few milliseconds: opening, creating the schema, the first flush.
            usleep(static_cast<useconds_t>(random() % 4000));
        } else {
            // Let the child finish one flush (however slow the disk), then kill it at a random
            // moment of the ones that follow.
            ASSERT_EQ(read(fds[0], &lastReported, sizeof lastReported), static_cast<ssize_t>(sizeof lastReported));
            usleep(static_cast<useconds_t>(random() % 40000));
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the child failed with " << WEXITSTATUS(status);
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        while (read(fds[0], &gen, sizeof gen) == sizeof gen) lastReported = gen;
        close(fds[0]);

        LogCapture log;
        Prefs reopened(file_);
        ASSERT_TRUE(reopened.movedAside().empty()) << "round " << round << ": reopen must succeed";
        ASSERT_TRUE(reopened.saving()) << "round " << round << ": " << testing::PrintToString(log.lines());
        std::int32_t stored = reopened.getInt("generation");
        EXPECT_TRUE(stored == lastReported || stored == lastReported + 1)
            << "round " << round << ": stored " << stored << ", last reported " << lastReported;
        for (int k = 0; k < 20; ++k)
            ASSERT_EQ(reopened.getInt("key" + std::to_string(k)), stored) << "round " << round << ": half a flush";
        if (firstStart) {
            reopened.setInt("after", 1);
            EXPECT_TRUE(reopened.flush()) << "round " << round << ": the store made by the killed start saves";
            EXPECT_EQ(log.count("error:"), 0) << "round " << round << ": " << testing::PrintToString(log.lines());
        }
    }
}

// Keys are short names; a huge one would make every later save crawl, so it never gets in,
// and one an older build let in is left out of what the game reads.
TEST_F(PrefsTest, KeysLongerThanTheBoundAreRefused) {
    const std::string longest(Prefs::kMaxKeyBytes, 'k');
    const std::string tooLong(Prefs::kMaxKeyBytes + 1, 'k');
    const std::string huge(10 << 20, 'h');
    {
        LogCapture log;
        Prefs p(file_);
        p.setInt(longest, 1);
        p.setInt(tooLong, 2);
        p.setInt(huge, 3);
        EXPECT_EQ(p.getInt(longest), 1);
        EXPECT_FALSE(p.hasKey(tooLong));
        EXPECT_FALSE(p.hasKey(huge));
        EXPECT_EQ(log.count("error: the settings store " + file_.string() + " refuses a key of "), 2)
            << testing::PrintToString(log.lines());
        EXPECT_TRUE(log.contains("refuses a key of 10485760 bytes"));
        for (const std::string& line : log.lines()) EXPECT_LT(line.size(), 400u) << "the key is not copied whole";
        EXPECT_TRUE(p.flush());
    }
    {
        sqlite3* db = openRaw(file_);
        std::string sql = "INSERT INTO prefs VALUES('" + tooLong + "', 4)";
        execRaw(db, sql.c_str());
        sqlite3_close(db);
    }
    LogCapture log;
    Prefs again(file_);
    EXPECT_EQ(again.all(), (std::map<std::string, std::int32_t>{{longest, 1}}));
    EXPECT_TRUE(log.contains("holds 1 key(s) longer than 256 bytes"));
    EXPECT_EQ(log.count("error:"), 0);
}

TEST(Prefs, InMemoryStoreWorksWithoutAFile) {
    Prefs p;
    p.setInt("Coins", 4);
    EXPECT_TRUE(p.flush());
    EXPECT_EQ(p.getInt("Coins"), 4);
}

}  // namespace
}  // namespace hoyo::test

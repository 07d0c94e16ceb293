#include "platform/engine/Prefs.h"

#include <chrono>
#include <cstring>
#include <system_error>

#include <sqlite3.h>

#include "platform/engine/PercentEncoding.h"

#include "platform/engine/Log.h"

namespace hoyo {
namespace {

// Marks files as ours, so a foreign SQLite database is not mistaken for a store.
constexpr int kApplicationId = 0x486f796f;  // "Hoyo"
// Another connection in the middle of a save is waited for; one that holds the file for
// longer is not going to let go during our start, and the game must not stall on it.
constexpr int kBusyTimeoutMs = 500;
// How much of a refused key the error line shows.
constexpr std::size_t kKeyShownBytes = 40;

// Only what SQLite reads as damaged is moved aside. A full disk, a lock, a permission or an
// I/O error says nothing about the file, which will work again once the cause is gone.
bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

int run(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::string reasonOf(sqlite3* db, int rc) {
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    int primary = rc & 0xff;
    // The system's word says which of the many I/O failures it was (no space, permission).
    if (db && (primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN)) {
        if (int err = sqlite3_system_errno(db)) reason += str(" (", std::strerror(err), ")");
    }
    return reason;
}

// The first column of the first row of a query as an integer, or the failure.
bool queryInt(sqlite3* db, const char* sql, int& out, int& rc) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return false;
    rc = sqlite3_step(st);
    bool ok = rc == SQLITE_ROW;
    if (ok) {
        out = sqlite3_column_int(st, 0);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return ok;
}

// SQLite's quick check: "ok", or the first problem it found.
bool quickCheck(sqlite3* db, std::string& result, int& rc) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc != SQLITE_OK) return false;
    rc = sqlite3_step(st);
    bool ok = rc == SQLITE_ROW;
    if (ok) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        result = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return ok;
}


}  // namespace

Prefs::Prefs() = default;

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) {
    std::optional<Problem> trouble = openStore();
    if (!trouble) return;
    close();
    if (trouble->damaged) {
        if (!moveAside(trouble->reason)) return;
        trouble = openStore();
        if (!trouble) return;
        close();
        Log::error(str("the settings store ", name(), " cannot be created: ", trouble->reason,
                       "; progress of this run will not be saved"));
        return;
    }
    readWithoutWriting();
    Log::error(str("the settings store ", name(), " cannot be used now: ", trouble->reason,
                   "; the file is left as it is, the game plays from what could be read and progress of "
                   "this run will not be saved"));
}

Prefs::~Prefs() {
    flush();
    close();
}

std::string Prefs::name() const { return file_.empty() ? std::string("(in memory)") : file_.string(); }

// Opens the file read-write, makes or repairs our schema, checks it and loads it.
std::optional<Prefs::Problem> Prefs::openStore() {
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Problem{isDamage(rc), reasonOf(db_, rc)};
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // SQLite falls back to reading when it may not write; then nothing would ever be saved.
    if (sqlite3_db_readonly(db_, "main") == 1) return Problem{false, "the file may not be written (permission denied)"};
    int appId = 0, objects = 0, tables = 0;
    if (!queryInt(db_, "PRAGMA application_id", appId, rc) ||
        !queryInt(db_, "SELECT count(*) FROM sqlite_master", objects, rc) ||
        !queryInt(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", tables, rc))
        return Problem{isDamage(rc), reasonOf(db_, rc)};
    if (appId == 0 && objects == 0) {
        // A new file, or an empty one.
        if (auto failed = createSchema()) return failed;
    } else if (appId != kApplicationId) {
        return Problem{true, appId == 0 ? std::string("it is a database of another program")
                                        : str("it belongs to another program (application id ", appId, ")")};
    } else {
        std::string check;
        if (!quickCheck(db_, check, rc)) return Problem{isDamage(rc), reasonOf(db_, rc)};
        if (check != "ok") return Problem{true, str("it failed its integrity check (", check, ")")};
        if (tables == 0) {
            // Older builds wrote the id and the table in two steps; a kill in between left this.
            Log::warning(str("the settings store ", name(), " has our id but no table; creating the table"));
            if (auto failed = createSchema()) return failed;
        }
    }
    rc = run(db_, "PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK) return Problem{isDamage(rc), reasonOf(db_, rc)};
    return load(db_);
}

// The id and the table in one transaction, so that a kill leaves both or neither.
std::optional<Prefs::Problem> Prefs::createSchema() {
    int rc = run(db_, "PRAGMA journal_mode=WAL");
    if (rc != SQLITE_OK) return Problem{isDamage(rc), reasonOf(db_, rc)};
    std::string sql = str("BEGIN IMMEDIATE; PRAGMA application_id=", kApplicationId,
                          "; CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
                          "WITHOUT ROWID; COMMIT");
    rc = run(db_, sql.c_str());
    if (rc == SQLITE_OK) return std::nullopt;
    Problem failed{isDamage(rc), reasonOf(db_, rc)};
    run(db_, "ROLLBACK");
    return failed;
}

std::optional<Prefs::Problem> Prefs::load(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        // A table of that name without our columns was not made by us.
        return Problem{isDamage(rc) || (rc & 0xff) == SQLITE_ERROR, reasonOf(db, rc)};
    }
    std::map<std::string, std::int32_t> loaded;
    int tooLong = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(st, 0));
        if (!key || bytes > kMaxKeyBytes) {
            ++tooLong;
            continue;
        }
        loaded[std::string(key, bytes)] = static_cast<std::int32_t>(sqlite3_column_int64(st, 1));
    }
    std::optional<Problem> failed;
    if (rc != SQLITE_DONE) failed = Problem{isDamage(rc), reasonOf(db, rc)};
    sqlite3_finalize(st);
    if (failed) return failed;
    values_ = std::move(loaded);
    if (tooLong)
        Log::warning(str("the settings store ", name(), " holds ", tooLong, " key(s) longer than ", kMaxKeyBytes,
                         " bytes; they are ignored"));
    return std::nullopt;
}

// For a file we may not use this run: reads what it holds without locks and without
// touching it or its journal, so the game plays with the player's progress.
void Prefs::readWithoutWriting() {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file_, ec)) return;
    std::string uri = "file:" + percentEncode(std::filesystem::absolute(file_).string(), "/") + "?immutable=1";
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    int appId = 0;
    std::string check;
    if (rc == SQLITE_OK && queryInt(db, "PRAGMA application_id", appId, rc) && appId == kApplicationId &&
        quickCheck(db, check, rc) && check == "ok")
        load(db);
    sqlite3_close(db);
}

void Prefs::close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool Prefs::moveAside(const std::string& reason) {
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    std::filesystem::path target;
    for (int n = 0;; ++n) {
        target = file_;
        target += str(".broken-", stamp, n ? str("-", n) : std::string());
        if (!std::filesystem::exists(target)) break;
    }
    std::error_code ec;
    std::filesystem::rename(file_, target, ec);
    if (ec) {
        Log::error(str("the settings store ", name(), " is not usable (", reason, ") and cannot be set aside: ",
                       ec.message(), "; progress of this run will not be saved"));
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = file_;
        side += suffix;
        if (std::filesystem::exists(side, ec)) {
            std::filesystem::path sideTarget = target;
            sideTarget += suffix;
            std::filesystem::rename(side, sideTarget, ec);
        }
    }
    movedAside_ = target;
    Log::error(str("the settings store ", name(), " was set aside as ", target.string(), " because ", reason,
                   "; starting with empty settings"));
    return true;
}

std::int32_t Prefs::getInt(const std::string& key, std::int32_t defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool Prefs::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void Prefs::setInt(const std::string& key, std::int32_t value) {
    if (key.size() > kMaxKeyBytes) {
        Log::error(str("the settings store ", name(), " refuses a key of ", key.size(), " bytes (\"",
                       key.substr(0, kKeyShownBytes), "...\"): keys are at most ", kMaxKeyBytes, " bytes"));
        return;
    }
    values_[key] = value;
    dirty_.insert(key);
}

void Prefs::deleteAll() {
    values_.clear();
    dirty_.clear();
    cleared_ = true;
}

bool Prefs::flush() {
    if (!db_) {
        // In memory by design, or playing from memory after the error line at open.
        dirty_.clear();
        cleared_ = false;
        return file_.empty();
    }
    if (dirty_.empty() && !cleared_) return true;
    int rc = run(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && cleared_) rc = run(db_, "DELETE FROM prefs");
    sqlite3_stmt* st = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                -1, &st, nullptr);
    for (auto it = dirty_.begin(); rc == SQLITE_OK && it != dirty_.end(); ++it) {
        sqlite3_bind_text(st, 1, it->c_str(), static_cast<int>(it->size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, values_.at(*it));
        rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        sqlite3_reset(st);
    }
    if (st) sqlite3_finalize(st);
    if (rc == SQLITE_OK) rc = run(db_, "COMMIT");
    if (rc == SQLITE_OK) {
        dirty_.clear();
        cleared_ = false;
        lastFlushError_.clear();
        return true;
    }
    std::string reason = reasonOf(db_, rc);
    run(db_, "ROLLBACK");
    // The changes stay pending for the next save; the same failure is not logged again.
    if (reason != lastFlushError_)
        Log::error(str("the settings store ", name(), " could not save: ", reason));
    lastFlushError_ = reason;
    return false;
}

}  // namespace hoyo

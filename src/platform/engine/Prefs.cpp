#include "platform/engine/Prefs.h"

#include <chrono>
#include <system_error>

#include <sqlite3.h>

#include "platform/engine/Log.h"

namespace hoyo {
namespace {

// Marks files as ours, so a foreign SQLite database is not mistaken for a store.
constexpr int kApplicationId = 0x486f796f;  // "Hoyo"

}  // namespace

Prefs::Prefs() = default;

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) {
    if (open() && validate()) {
        load();
        return;
    }
    close();
    if (std::filesystem::exists(file_)) moveAside("it is not a readable settings store");
    if (!open() || !validate()) {
        Log::error(str("the settings store ", file_.string(), " cannot be created; progress will not be saved"));
        close();
    }
}

Prefs::~Prefs() {
    flush();
    close();
}

bool Prefs::open() {
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        close();
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    return true;
}

void Prefs::close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool Prefs::exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    Log::error(str("settings store ", file_.string(), ": ", message ? message : "unknown failure"));
    sqlite3_free(message);
    return false;
}

// True when the file is empty (new) or one of our stores in good health.
bool Prefs::validate() {
    sqlite3_stmt* st = nullptr;
    auto scalar = [&](const char* sql, int& out) {
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) return false;
        bool ok = sqlite3_step(st) == SQLITE_ROW;
        if (ok) out = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return ok;
    };
    int appId = 0, tables = 0;
    if (!scalar("PRAGMA application_id", appId)) return false;
    if (!scalar("SELECT count(*) FROM sqlite_master", tables)) return false;
    if (appId == 0 && tables == 0) {
        return exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=FULL") &&
               exec("PRAGMA application_id=1215265135") &&
               exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID");
    }
    if (appId != kApplicationId) return false;
    std::string check;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return false;
    if (sqlite3_step(st) == SQLITE_ROW) check = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    if (check != "ok") return false;
    return exec("PRAGMA synchronous=FULL");
}

void Prefs::moveAside(const std::string& reason) {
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
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = file_;
        side += suffix;
        if (std::filesystem::exists(side)) {
            std::filesystem::path sideTarget = target;
            sideTarget += suffix;
            std::filesystem::rename(side, sideTarget, ec);
        }
    }
    movedAside_ = target;
    Log::error(str("the settings store ", file_.string(), " was set aside as ", target.string(), " because ", reason,
                   "; starting with empty settings"));
}

void Prefs::load() {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) return;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        values_[key ? key : ""] = static_cast<std::int32_t>(sqlite3_column_int64(st, 1));
    }
    sqlite3_finalize(st);
}

std::int32_t Prefs::getInt(const std::string& key, std::int32_t defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool Prefs::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void Prefs::setInt(const std::string& key, std::int32_t value) {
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
        dirty_.clear();
        cleared_ = false;
        return file_.empty();
    }
    if (dirty_.empty() && !cleared_) return true;
    if (!exec("BEGIN IMMEDIATE")) return false;
    bool ok = true;
    if (cleared_) ok = exec("DELETE FROM prefs");
    sqlite3_stmt* st = nullptr;
    if (ok && sqlite3_prepare_v2(db_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                                      "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                 -1, &st, nullptr) != SQLITE_OK)
        ok = false;
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        sqlite3_bind_text(st, 1, it->c_str(), static_cast<int>(it->size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, values_.at(*it));
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    if (st) sqlite3_finalize(st);
    if (ok && exec("COMMIT")) {
        dirty_.clear();
        cleared_ = false;
        return true;
    }
    Log::error(str("the settings store ", file_.string(), " could not save: ", sqlite3_errmsg(db_)));
    exec("ROLLBACK");
    return false;
}

}  // namespace hoyo

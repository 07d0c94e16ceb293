#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

struct sqlite3;

namespace hoyo {

// The settings store: string keys to 32-bit integers, kept in an SQLite file. Reads come
// from memory; writes are pending until flush(), which commits them all in one
// transaction, so a crash leaves either the previous or the new state, never half of one.
class Prefs {
public:
    // Our keys are short names ("nivel", "estrellas12"); a longer one is refused, because a
    // huge key makes every later flush crawl.
    static constexpr std::size_t kMaxKeyBytes = 256;

    // Opens (or creates) the file. A file that is not a store of ours, or is damaged, is
    // moved aside with an error line naming it, and the store starts empty. A file that
    // cannot be used for now (full disk, locked, no permission, I/O error) is left as it is:
    // the run plays from what could be read of it, saves nothing, and says so in the log.
    explicit Prefs(std::filesystem::path file);
    // A store that lives in memory only (tests, benchmarks).
    Prefs();
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    std::int32_t getInt(const std::string& key, std::int32_t defaultValue = 0) const;
    bool hasKey(const std::string& key) const;
    // A key longer than kMaxKeyBytes is refused with an error line and not stored.
    void setInt(const std::string& key, std::int32_t value);
    void deleteAll();
    // Commits pending writes; false when they were not saved (an error line says why, once
    // per reason, and a store playing from memory fails silently after its first line).
    bool flush();

    const std::map<std::string, std::int32_t>& all() const { return values_; }
    const std::filesystem::path& file() const { return file_; }
    // Where a damaged file was moved, when that happened at open.
    const std::filesystem::path& movedAside() const { return movedAside_; }
    // False when this run plays from memory although it was given a file.
    bool saving() const { return file_.empty() || db_ != nullptr; }

private:
    // Why the file cannot be used; `damaged` files are moved aside, the others kept.
    struct Problem {
        bool damaged = false;
        std::string reason;
    };

    std::optional<Problem> openStore();
    std::optional<Problem> createSchema();
    std::optional<Problem> load(sqlite3* db);
    bool moveAside(const std::string& reason);
    void readWithoutWriting();
    void close();
    std::string name() const;

    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    sqlite3* db_ = nullptr;
    std::map<std::string, std::int32_t> values_;
    std::set<std::string> dirty_;
    bool cleared_ = false;
    std::string lastFlushError_;
};

}  // namespace hoyo

#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>

struct sqlite3;

namespace hoyo {

// The settings store: string keys to 32-bit integers, kept in an SQLite file. Reads come
// from memory; writes are pending until flush(), which commits them all in one
// transaction, so a crash leaves either the previous or the new state, never half of one.
class Prefs {
public:
    // Opens (or creates) the file. A file that is not a store of ours, or is damaged, is
    // moved aside with an error line naming it, and the store starts empty.
    explicit Prefs(std::filesystem::path file);
    // A store that lives in memory only (tests, benchmarks).
    Prefs();
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    std::int32_t getInt(const std::string& key, std::int32_t defaultValue = 0) const;
    bool hasKey(const std::string& key) const;
    void setInt(const std::string& key, std::int32_t value);
    void deleteAll();
    // Commits pending writes; false (and an error line) when the disk refused them.
    bool flush();

    const std::map<std::string, std::int32_t>& all() const { return values_; }
    const std::filesystem::path& file() const { return file_; }
    // Where a damaged file was moved, when that happened at open.
    const std::filesystem::path& movedAside() const { return movedAside_; }

private:
    bool open();
    bool validate();
    void moveAside(const std::string& reason);
    void load();
    void close();
    bool exec(const char* sql);

    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    sqlite3* db_ = nullptr;
    std::map<std::string, std::int32_t> values_;
    std::set<std::string> dirty_;
    bool cleared_ = false;
};

}  // namespace hoyo

#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hoyo {

using QueryPairs = std::vector<std::pair<std::string, std::string>>;

// "%41" is "A"; a malformed escape is kept as written rather than dropped.
std::string percentDecode(std::string_view text);

// The pairs of a query string ("a=1&b=&c"), percent-decoded, in the order they were sent.
// "+" stays "+": the game sends its values unencoded, so a plus is a plus.
QueryPairs decodeQuery(std::string_view query);

// The requests the server has seen, kept in memory for tests to read back. Thread-safe:
// the HTTP server answers on several threads. Bounded, so that a long run or a flood of
// requests cannot eat the machine's memory: the newest entries are kept, each cut to a size.
class RequestLog {
public:
    struct Limits {
        std::size_t entries = 10000;
        std::size_t targetBytes = 8 * 1024;
    };
    struct Entry {
        std::chrono::system_clock::time_point time;
        std::string method;
        std::string target;  // as sent: path and raw query, its first targetBytes
        bool truncated = false;
    };

    RequestLog() : RequestLog(Limits{}) {}
    explicit RequestLog(Limits limits);

    void record(std::string method, std::string target);
    void clear();
    // One JSON object per line: time, method, path, query (decoded), target.
    std::string jsonLines() const;

    static std::string toJsonLine(const Entry& entry);

private:
    Limits limits_;
    mutable std::mutex mutex_;
    std::deque<Entry> entries_;
};

}  // namespace hoyo

#pragma once

#include <chrono>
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

// Every request the server has seen, kept in memory for tests to read back. Thread-safe:
// the HTTP server answers on several threads.
class RequestLog {
public:
    struct Entry {
        std::chrono::system_clock::time_point time;
        std::string method;
        std::string target;  // as sent: path and raw query
    };

    void record(std::string method, std::string target);
    void clear();
    // One JSON object per line: time, method, path, query (decoded), target.
    std::string jsonLines() const;

    static std::string toJsonLine(const Entry& entry);

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace hoyo

/*
 * Stores requests in a deque guarded by a mutex and turns them into JSON lines on demand. record
 * only cuts and stores the raw text; splitting, percent-decoding and JSON building wait until
 * jsonLines hands a copy of the entries to toJsonLine. The lock therefore covers changes to the
 * deque and the copying of it, but not the formatting.
 */
#include "RequestLog.h"

#include <ctime>
#include <iomanip>
#include <sstream>

#include <nlohmann/json.hpp>

namespace hoyo {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kMaxMethodBytes = 32;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string isoTime(std::chrono::system_clock::time_point time) {
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    // gmtime_r fills the caller's own struct, so threads that format at the same time share no
    // buffer.
    gmtime_r(&seconds, &utc);
    std::ostringstream out;
    // The milliseconds are padded to three digits: 1007 ms after the epoch ends in
    // "00:00:01.007Z".
    out << std::put_time(&utc, "%Y-%m-%dT%H:%M:%S") << '.' << std::setw(3) << std::setfill('0') << millis % 1000
        << 'Z';
    return out.str();
}

// A key sent once reads as its text; a key sent several times ("categorias[]") as the
// list of its values in order, so that nothing sent is lost.
Json queryObject(const QueryPairs& pairs) {
    Json query = Json::object();
    for (const auto& [key, value] : pairs) {
        if (!query.contains(key)) {
            query[key] = value;
        } else {
            // For "a=1&a=2&a=3" the second pair turns "1" into ["1"] before adding "2", and the
            // third finds a list already and only adds to it.
            if (!query[key].is_array()) query[key] = Json::array({query[key]});
            query[key].push_back(value);
        }
    }
    return query;
}

}  // namespace

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Both digits must lie inside the text, so a "%4" at the very end is copied as it stands.
        // In "%4G" hexValue gives -1 for the G, and the "%" is copied alone before the loop goes
        // on with the "4".
        if (c == '%' && i + 2 < text.size()) {
            int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QueryPairs decodeQuery(std::string_view query) {
    QueryPairs pairs;
    while (!query.empty()) {
        std::size_t end = query.find('&');
        std::string_view part = query.substr(0, end);
        // query moves past the "&" before part is looked at, so skipping an empty part, as in
        // "a=1&&b=2", still makes progress.
        query = end == std::string_view::npos ? std::string_view{} : query.substr(end + 1);
        if (part.empty()) continue;
        // Only the first "=" splits: "a=b=c" gives the value "b=c". Splitting comes before
        // decoding, so an encoded "%26" or "%3D" stays inside its key or value.
        std::size_t equals = part.find('=');
        std::string_view key = part.substr(0, equals);
        std::string_view value = equals == std::string_view::npos ? std::string_view{} : part.substr(equals + 1);
        pairs.emplace_back(percentDecode(key), percentDecode(value));
    }
    return pairs;
}

RequestLog::RequestLog(Limits limits) : limits_(limits) {}

void RequestLog::record(std::string method, std::string target) {
    // The time is taken before the lock, so entries from two threads may be stored slightly out of
    // time order.
    Entry entry{std::chrono::system_clock::now(), std::move(method), std::move(target)};
    // Methods are a word; anything longer is junk and is cut like a long target.
    for (std::string* text : {&entry.method, &entry.target}) {
        std::size_t limit = text == &entry.method ? kMaxMethodBytes : limits_.targetBytes;
        if (text->size() > limit) {
            text->resize(limit);
            entry.truncated = true;
        }
    }
    std::lock_guard lock(mutex_);
    // With a limit of 0 the loop below would never end its condition and would call pop_front on
    // an empty deque.
    if (limits_.entries == 0) return;
    while (entries_.size() >= limits_.entries) entries_.pop_front();
    entries_.push_back(std::move(entry));
}

void RequestLog::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

std::string RequestLog::toJsonLine(const Entry& entry) {
    std::size_t question = entry.target.find('?');
    std::string_view target = entry.target;
    std::string_view query = question == std::string::npos ? std::string_view{} : target.substr(question + 1);
    Json line;
    line["time"] = isoTime(entry.time);
    line["method"] = entry.method;
    // Without a "?" question is npos, and substr then takes the whole target as the path.
    line["path"] = percentDecode(target.substr(0, question));
    line["query"] = queryObject(decodeQuery(query));
    line["target"] = entry.target;
    if (entry.truncated) line["truncated"] = true;
    // Requests may carry any bytes; invalid UTF-8 becomes U+FFFD instead of failing the read-back.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string RequestLog::jsonLines() const {
    std::deque<Entry> copy;
    {
        std::lock_guard lock(mutex_);
        copy = entries_;
    }
    std::string out;
    for (const Entry& entry : copy) out += toJsonLine(entry) + '\n';
    return out;
}

}  // namespace hoyo

/*
 * Stamps each event with wall-clock milliseconds and appends it as one JSON line to the file set
 * by open.
 */
#include "platform/sdk/EventJournal.h"

#include <chrono>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace hoyo {

std::mutex EventJournal::mutex_;
std::filesystem::path EventJournal::file_;

void EventJournal::open(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    file_ = file;
}

std::filesystem::path EventJournal::file() {
    std::lock_guard lock(mutex_);
    return file_;
}

void EventJournal::record(const std::string& receiver, const std::string& event) {
    // Held through the write, so lines from different threads do not mix.
    std::lock_guard lock(mutex_);
    if (file_.empty()) return;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    nlohmann::json line = {{"receiver", receiver}, {"event", event}, {"time_ms", ms}};
    // Opened in append mode for each event and closed on return, which keeps the earlier lines.
    std::ofstream out(file_, std::ios::app);
    if (!(out << line.dump() << '\n')) Log::warning(str("cannot append to ", file_.string()));
}

}  // namespace hoyo

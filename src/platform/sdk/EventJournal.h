#pragma once

#include <filesystem>
#include <mutex>
#include <string>

namespace hoyo {

// Appends the events the stand-in SDKs receive to analytics.jsonl in the data folder, one
// JSON object a line, so a person or a test can read what would have been sent.
class EventJournal {
public:
    // An empty path records nothing (tests that only read the log).
    static void open(const std::filesystem::path& file);
    static void record(const std::string& receiver, const std::string& event);
    static std::filesystem::path file();

private:
    static std::mutex mutex_;
    static std::filesystem::path file_;
};

}  // namespace hoyo

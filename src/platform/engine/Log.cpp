/*
 * Sends each log line to the registered sinks while holding one shared mutex, so lines from
 * different threads reach them one at a time. LogCapture is such a sink and keeps formatted copies
 * under a mutex of its own.
 */
#include "platform/engine/Log.h"

#include <algorithm>
#include <map>

namespace hoyo {
namespace {

struct Sinks {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int next = 1;
};

// Built on first use, so logging works even during static initialisation.
Sinks& sinks() {
    static Sinks instance;
    return instance;
}

}  // namespace

std::string Log::format(LogLevel level, std::string_view message) {
    switch (level) {
        case LogLevel::Warning: return "warning: " + std::string(message);
        case LogLevel::Error: return "error: " + std::string(message);
        case LogLevel::Info: break;
    }
    return std::string(message);
}

void Log::write(LogLevel level, std::string_view message) {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    // Sinks run under the lock, so a sink must not log or add or remove sinks itself.
    for (auto& [id, sink] : s.sinks) sink(level, message);
}

int Log::addSink(Sink sink) {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    int id = s.next++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

LogCapture::LogCapture() {
    id_ = Log::addSink([this](LogLevel level, std::string_view line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(Log::format(level, line));
    });
}

// removeSink waits for a write in progress, so the lambda holding this is not called once it
// returns.
LogCapture::~LogCapture() { Log::removeSink(id_); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

// Counts matching lines, not occurrences: a line with the text twice counts once.
int LogCapture::count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
        return l.find(text) != std::string::npos;
    }));
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace hoyo

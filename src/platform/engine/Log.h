#pragma once

#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace hoyo {

enum class LogLevel { Info, Warning, Error };

// The engine's log: plain lines to every registered sink. Safe to call from any thread,
// because one SDK callback logs from a worker thread.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view line)>;

    static void info(std::string_view message) { write(LogLevel::Info, message); }
    static void warning(std::string_view message) { write(LogLevel::Warning, message); }
    static void error(std::string_view message) { write(LogLevel::Error, message); }
    static void write(LogLevel level, std::string_view message);

    // Returns an id for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int id);

    // The line as sinks receive it: warnings and errors carry their level.
    static std::string format(LogLevel level, std::string_view message);
};

// Collects log lines while alive; used by tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(std::string_view text) const;
    int count(std::string_view text) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    int id_;
};

// Builds a message from streamable parts: Log::info(str("shoot power: ", f)).
template <class... Parts>
std::string str(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

}  // namespace hoyo

#include "ParkedGame.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <cstdio>
#include <stdexcept>

namespace hoyo {
namespace {

// A copy of the game answers within a shot's frames; one that does not is stuck, and the
// search must fail rather than wait for ever.
constexpr int kAnswerMs = 120000;

bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    int r = 0;
    do r = poll(&p, 1, kAnswerMs);
    while (r < 0 && errno == EINTR);
    return r > 0;
}

void blocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK); }

}  // namespace

std::filesystem::path ParkedGame::commandPipe(const std::filesystem::path& dir, int id) {
    return dir / ("node-" + std::to_string(id) + ".in");
}

std::filesystem::path ParkedGame::reportPipe(const std::filesystem::path& dir, int id) {
    return dir / ("node-" + std::to_string(id) + ".out");
}

ParkedGame::ParkedGame(const std::filesystem::path& dir, int id) : dir_(dir), id_(id) {
    for (const auto& p : {commandPipe(dir, id), reportPipe(dir, id)})
        if (mkfifo(p.c_str(), 0600) != 0 && errno != EEXIST)
            throw std::runtime_error("the bot cannot make the pipe " + p.string());
}

ParkedGame::~ParkedGame() {
    // Closing the command pipe is what ends the parked process.
    if (commands_ >= 0) close(commands_);
    if (reports_ >= 0) close(reports_);
    std::error_code ec;
    std::filesystem::remove(commandPipe(dir_, id_), ec);
    std::filesystem::remove(reportPipe(dir_, id_), ec);
}

std::optional<ParkedGame::Report> ParkedGame::connect() {
    // Same order on both sides (commands, then reports), so the two opens pair up.
    // Not blocking, so that a copy that never comes is noticed.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMs);
    while ((commands_ = open(commandPipe(dir_, id_).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
        if (errno != ENXIO || std::chrono::steady_clock::now() > giveUp) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    blocking(commands_);
    reports_ = open(reportPipe(dir_, id_).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (reports_ < 0) return std::nullopt;
    blocking(reports_);
    return read();
}

bool ParkedGame::send(const std::string& line) {
    std::size_t done = 0;
    while (done < line.size()) {
        ssize_t n = write(commands_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool ParkedGame::tryShot(int id, float dx, float dz) {
    char line[96];
    std::snprintf(line, sizeof line, "t %d %a %a\n", id, static_cast<double>(dx), static_cast<double>(dz));
    return send(line);
}

bool ParkedGame::branch(int child, float dx, float dz) {
    char line[96];
    std::snprintf(line, sizeof line, "b %d %a %a\n", child, static_cast<double>(dx), static_cast<double>(dz));
    return send(line);
}

std::optional<ParkedGame::Report> ParkedGame::read() {
    Report r;
    std::size_t done = 0;
    auto* bytes = reinterpret_cast<char*>(&r);
    while (done < sizeof r) {
        if (!readable(reports_)) return std::nullopt;
        ssize_t n = ::read(reports_, bytes + done, sizeof r - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        done += static_cast<std::size_t>(n);
    }
    return r;
}

}  // namespace hoyo

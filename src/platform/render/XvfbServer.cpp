/*
 * Runs Xvfb as a child process for as long as the object lives. The constructor saves DISPLAY,
 * then launch() spawns the server and waits on a pipe for its display number before it changes the
 * variable. If launch() fails, stop() ends a child that did start, and error_ keeps the reason.
 */
#include "platform/render/XvfbServer.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace hoyo {
namespace {

constexpr int kStartTimeoutMs = 15000;

// Reads the display number Xvfb writes to -displayfd once it accepts connections.
std::string readDisplayNumber(int fd) {
    std::string text;
    char buffer[32];
    pollfd p{fd, POLLIN, 0};
    // The number may arrive in pieces, so reading goes on until a newline. The timeout applies to
    // each wait, not to the whole loop.
    while (text.find('\n') == std::string::npos && poll(&p, 1, kStartTimeoutMs) > 0) {
        ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    auto end = text.find('\n');
    // Text without a newline counts as no answer, since the number could be cut short; "5\n" gives
    // "5".
    return end == std::string::npos ? "" : text.substr(0, end);
}

}  // namespace

bool XvfbServer::available() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((std::filesystem::path(dir) / "Xvfb").c_str(), X_OK) == 0) return true;
    return false;
}

XvfbServer::XvfbServer(int width, int height) {
    if (const char* old = std::getenv("DISPLAY")) {
        hadDisplay_ = true;
        previousDisplay_ = old;
    }
    if (!launch(width, height)) stop();
}

XvfbServer::~XvfbServer() {
    stop();
    if (hadDisplay_)
        setenv("DISPLAY", previousDisplay_.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

bool XvfbServer::launch(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change until the spawn is done.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, a child that exits early gives end of file at once
    // instead of a full timeout.
    close(fds[1]);
    if (rc != 0) {
        pid_ = -1;
        close(fds[0]);
        error_ = std::string("cannot start Xvfb: ") + std::strerror(rc);
        return false;
    }
    std::string number = readDisplayNumber(fds[0]);
    close(fds[0]);
    if (number.empty()) {
        error_ = "Xvfb did not report a display within " + std::to_string(kStartTimeoutMs / 1000) + " s";
        return false;
    }
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    return true;
}

void XvfbServer::stop() {
    // The guard matters beyond tidiness: kill() with -1 would signal every process it may reach.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Reaps the child, so that no zombie stays behind.
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

}  // namespace hoyo

/*
 * Runs the server as a child whose standard output and error share one pipe. A reader thread
 * appends what arrives to output_ under mutex_ and signals changed_, on which port() and output()
 * wait. stop() and wait() reap the child once and keep its exit code, which the lock does not
 * cover, so one thread should make these calls.
 */
#include "ServerProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <stdexcept>

extern char** environ;

namespace hoyo::test {

std::string ServerProcess::binary() { return HOYO_ADSERVER_BINARY; }

ServerProcess::ServerProcess(std::vector<std::string> args, std::vector<std::string> launcher) {
    args.insert(args.begin(), binary());
    // Inserted second, the launcher ends up in front of the binary. posix_spawn does not search
    // PATH, so the first element must be a path.
    args.insert(args.begin(), launcher.begin(), launcher.end());
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this copy of the write end stayed open, read() in drain() would never report the end.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        throw std::runtime_error("cannot start " + args[0]);
    }
    fd_ = fds[0];
    reader_ = std::thread([this] { drain(); });
}

ServerProcess::~ServerProcess() {
    if (!exitCode_) stop(SIGKILL);
    // The reader finishes once the pipe's writers are gone, so the child must end before the join,
    // and the descriptor closes last.
    reader_.join();
    close(fd_);
}

void ServerProcess::drain() {
    char buffer[4096];
    for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
        std::lock_guard lock(mutex_);
        output_.append(buffer, static_cast<std::size_t>(n));
        changed_.notify_all();
    }
    std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
}

std::optional<int> ServerProcess::port() {
    static const std::regex listening(R"(listening on http://127\.0\.0\.1:(\d+)/\n)");
    std::unique_lock lock(mutex_);
    std::smatch match;
    // The pattern includes the newline, so a port number that has only partly arrived is not
    // accepted.
    changed_.wait(lock, [&] { return std::regex_search(output_, match, listening) || ended_; });
    if (match.empty()) return std::nullopt;
    return std::stoi(match[1].str());
}

int ServerProcess::stop(int signal) {
    if (!exitCode_) kill(pid_, signal);
    return wait();
}

int ServerProcess::wait() {
    if (exitCode_) return *exitCode_;
    int status = 0;
    waitpid(pid_, &status, 0);
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return *exitCode_;
}

std::string ServerProcess::output() {
    std::unique_lock lock(mutex_);
    if (exitCode_) changed_.wait(lock, [&] { return ended_; });
    return output_;
}

}  // namespace hoyo::test

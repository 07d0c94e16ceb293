/*
 * Starts other programs with posix_spawn and reads their output through a pipe set up by
 * spawnWithPipe. runProcess reads to the end and then collects the exit status, while
 * BackgroundProcess keeps the pid and pipe until its destructor stops the child. LocalAdServer
 * builds on the latter and takes its address from the line the server prints.
 */
#include "support/Process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace hoyo::test {

namespace {

// Starts argv[0] with its stdout (and stderr, when asked) on a pipe; returns the pid and the
// pipe's reading end.
std::pair<pid_t, int> spawnWithPipe(const std::vector<std::string>& argv, bool withStderr) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    if (withStderr) posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its writing end, or reads would never see the end of the output.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        throw std::runtime_error("cannot start " + argv[0]);
    }
    return {pid, fds[0]};
}

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& argv) {
    auto [pid, out] = spawnWithPipe(argv, true);
    ProcessResult result;
    char buffer[4096];
    // Reading comes before waiting: a child that fills the pipe blocks until someone reads, and
    // would never exit.
    for (ssize_t n; (n = read(out, buffer, sizeof buffer)) > 0;) result.output.append(buffer, static_cast<size_t>(n));
    close(out);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives 128 plus its number, so SIGTERM (15) gives 143.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& argv) {
    auto [pid, out] = spawnWithPipe(argv, false);
    pid_ = pid;
    out_ = out;
}

BackgroundProcess::~BackgroundProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (out_ >= 0) close(out_);
}

std::string BackgroundProcess::waitForLine(const std::string& text) {
    char c;
    std::string line;
    // Reading single bytes takes nothing past the matching line, so a later call continues right
    // after it.
    while (read(out_, &c, 1) == 1) {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (line.find(text) != std::string::npos) return line;
        line.clear();
    }
    return line;
}

std::string hoyoBinary() { return (std::filesystem::path(HOYO_BINARY_DIR) / "hoyo").string(); }

TempDir::TempDir(const std::string& tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("hoyo-" + tag + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name, const std::string& contents) const {
    std::string p = path_ + "/" + name;
    std::ofstream(p) << contents;
    return p;
}

// With port 8080 in a line that starts with "listening on ", at becomes 13, the slash is found at
// 34, and the 22 characters from 13 are returned.
std::string serverBase(const std::string& line) {
    const std::string scheme = "http://127.0.0.1:";
    auto at = line.find("listening on " + scheme);
    if (at == std::string::npos) return {};
    at += std::string("listening on ").size();
    auto slash = line.find('/', at + scheme.size());
    if (slash == std::string::npos || slash == at + scheme.size()) return {};
    return line.substr(at, slash + 1 - at);
}

namespace {

std::vector<std::string> adServerArgs(const std::string& scenarioFile, const std::string& pagesFolder) {
    // Port 0 lets the system pick a free port, which is why the real one is read from the output.
    std::vector<std::string> argv = {std::string(HOYO_BINARY_DIR) + "/hoyo-adserver", "--port", "0", "--scenario",
                                     std::string(HOYO_SOURCE_DIR) + "/tools/adserver/scenarios/" + scenarioFile};
    if (!pagesFolder.empty()) argv.insert(argv.end(), {"--pages", pagesFolder});
    return argv;
}

}  // namespace

// Relies on the members' declaration order: the process must run before its line is read, and the
// line must be there before it is parsed.
LocalAdServer::LocalAdServer(const std::string& scenarioFile, const std::string& pagesFolder)
    : process_(adServerArgs(scenarioFile, pagesFolder)),
      listening_(process_.waitForLine("listening on")),
      base_(serverBase(listening_)) {}

}  // namespace hoyo::test

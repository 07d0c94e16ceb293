#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace hoyo::test {

// The real hoyo-adserver as a child process. Its output is drained by a thread so that
// its per-request log lines never block it.
class ServerProcess {
public:
    // launcher, when given, runs first and is handed the binary and args (a shell, say).
    explicit ServerProcess(std::vector<std::string> args, std::vector<std::string> launcher = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // The port of the "listening on" line; nullopt when the process ended without one.
    std::optional<int> port();
    // Sends the signal and returns the exit code.
    int stop(int signal);
    // Waits for the process to end on its own and returns the exit code.
    int wait();
    std::string output();

    static std::string binary();

private:
    void drain();

    pid_t pid_ = -1;
    int fd_ = -1;
    std::optional<int> exitCode_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string output_;
    bool ended_ = false;
    std::thread reader_;
};

}  // namespace hoyo::test

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <fstream>
#include <sstream>

#include "platform/engine/Prefs.h"
#include "support/Process.h"

extern char** environ;

namespace hoyo::test {
namespace {

// Starts the game with SIGTERM blocked and sends it `delayUs` later. A blocked signal stays
// pending across exec, so even a signal sent at once reaches the game's own main() instead
// of the default action, and every later moment of the start is covered too: it is the
// test's way to aim at "the very first instant" without racing the dynamic loader.
int runAndTerminate(const std::vector<std::string>& argv, const std::string& outputFile, useconds_t delayUs) {
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    posix_spawnattr_setsigmask(&attr, &blocked);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) return -1;
    if (delayUs) usleep(delayUs);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string readAll(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// SIGTERM at any moment of the start (before the store is open, while it opens, before the
// first frame) is an orderly exit: what the script set before the first frame is flushed,
// and the frames after it never run.
TEST(StopAtStart, SigtermBeforeTheFirstFrameStillSavesWhatWasSet) {
    TempDir tmp("stop-at-start");
    std::string script = tmp.file("set.txt",
                                  "pref-set nivel 7\n"
                                  "frames 100000\n"
                                  "pref-set hasta-el-final 1\n");
    int round = 0;
    for (useconds_t delayUs : {0u, 0u, 2000u, 10000u, 30000u, 60000u}) {
        std::string data = tmp.path() + "/data" + std::to_string(round);
        std::string output = tmp.path() + "/out" + std::to_string(round) + ".txt";
        int exitCode =
            runAndTerminate({hoyoBinary(), "--headless", "--data-dir", data, "--script", script}, output, delayUs);
        EXPECT_EQ(exitCode, 0) << "delay " << delayUs << " us\n" << readAll(output);
        Prefs store(data + "/prefs.sqlite3");
        EXPECT_EQ(store.getInt("nivel"), 7) << "delay " << delayUs << " us: the setting was lost\n" << readAll(output);
        EXPECT_FALSE(store.hasKey("hasta-el-final")) << "delay " << delayUs << " us: the stop was not seen";
        ++round;
    }
}

}  // namespace
}  // namespace hoyo::test

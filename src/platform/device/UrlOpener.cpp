/*
 * Checks an address, starts the handler program for it and collects that program's exit later. A
 * call to open returns as soon as the program has started, so true says nothing about how it
 * ended. The pid and address go into the list of children, which reap goes through without
 * blocking to log failures and drop finished entries.
 */
#include "platform/device/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/engine/Log.h"

extern char** environ;

namespace hoyo {
namespace {

std::string schemeOf(const std::string& url) {
    std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) return "";
    std::string scheme = url.substr(0, colon);
    bool fine = std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '+' || c == '-' || c == '.';
    });
    if (!fine) return "";
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme;
}

}  // namespace

UrlOpener::UrlOpener(std::string program) : program_(std::move(program)) {}

UrlOpener::~UrlOpener() { reap(); }

std::string UrlOpener::addressProblem(const std::string& url) {
    std::string scheme = schemeOf(url);
    if (scheme.empty()) return str("\"", url, "\" is not an address with a scheme");
    if (scheme != "http" && scheme != "https" && scheme != "market" && scheme != "mailto")
        return str("\"", url, "\" uses the scheme ", scheme, ", which is not opened");
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
        return str("the address holds control characters");
    return "";
}

bool UrlOpener::open(const std::string& url) {
    if (std::string problem = addressProblem(url); !problem.empty()) {
        Log::warning(str("not opening an address: ", problem));
        return false;
    }
    // The argument vector needs writable char pointers, so both strings are copied; the null
    // pointer marks its end.
    std::string program = program_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The error number comes back as the return value, so rc and not errno goes to strerror.
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::error(str("cannot start ", program_, " to open ", url, ": ", std::strerror(rc)));
        return false;
    }
    children_.push_back({pid, url});
    return true;
}

void UrlOpener::reap() {
    // Goes from the back, so an erase only shifts entries that were already visited.
    for (std::size_t i = children_.size(); i-- > 0;) {
        int status = 0;
        pid_t done = waitpid(children_[i].pid, &status, WNOHANG);
        // Zero means the program is still running, so its entry stays for a later call.
        if (done == 0) continue;
        if (done < 0)
            Log::warning(str(program_, " for ", children_[i].url, " could not be waited for: ", std::strerror(errno)));
        else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
            Log::warning(str(program_, " could not open ", children_[i].url, " (exit status ", WEXITSTATUS(status), ")"));
        else if (WIFSIGNALED(status))
            Log::warning(str(program_, " for ", children_[i].url, " was ended by signal ", WTERMSIG(status)));
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace hoyo

#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/engine/System.h"

namespace hoyo {

// Opens addresses with the desktop's handler, `xdg-open URL`, started directly with an
// argument vector (no shell, so nothing in the address is interpreted). Only http, https,
// market and mailto addresses are passed on: the addresses come partly from servers, and a
// handler for other schemes (file:, custom ones) must not be reachable from them. The
// started programs are reaped once a frame; a failure to start or a non-zero exit is logged.
class UrlOpener : public System {
public:
    explicit UrlOpener(std::string program = "xdg-open");
    ~UrlOpener() override;
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // False when the address is refused or the program could not be started.
    virtual bool open(const std::string& url);

    void beginFrame(World&) override { reap(); }
    // Collects the programs that have ended, without waiting.
    void reap();
    std::size_t running() const { return children_.size(); }

    // Why the address is not opened, or empty.
    static std::string addressProblem(const std::string& url);

private:
    struct Child {
        pid_t pid;
        std::string url;
    };
    std::string program_;
    std::vector<Child> children_;
};

}  // namespace hoyo

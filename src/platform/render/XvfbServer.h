#pragma once

#include <string>

#include <sys/types.h>

namespace hoyo {

// A private virtual X server for screenshot tests and benchmarks. It picks a free display
// number itself and points DISPLAY at it while alive, restoring the old value afterwards.
class XvfbServer {
public:
    // Starts Xvfb at the given screen size; check running() and error() afterwards.
    explicit XvfbServer(int width = 1280, int height = 720);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    static bool available();  // an Xvfb program is on the PATH
    bool running() const { return pid_ > 0; }
    const std::string& display() const { return display_; }  // ":5"
    const std::string& error() const { return error_; }

private:
    bool launch(int width, int height);
    void stop();

    pid_t pid_ = -1;
    std::string display_;
    std::string error_;
    std::string previousDisplay_;
    bool hadDisplay_ = false;
};

}  // namespace hoyo

#pragma once

#include <string>
#include <vector>

#include "platform/engine/Automation.h"
#include "platform/engine/Input.h"
#include "platform/engine/World.h"

namespace hoyo::test {

// A script host over a world, running frames as the app does: the frame, then clearing the
// input's per-frame state.
class FakeHost : public ScriptHost {
public:
    FakeHost(World& world, Input& input) : world_(world), input_(input) {}

    World& world() override { return world_; }
    void runFrames(int frames) override {
        for (int i = 0; i < frames; ++i) {
            world_.frame(frameTime());
            input_.clearFrameState();
            ++framesRun;
        }
    }
    void print(const std::string& line) override { printed.push_back(line); }
    void quit(int code) override {
        stop = true;
        exitCode = code;
    }
    double frameTime() const override { return 1.0 / 60.0; }

    // Parses and runs a script; false (with the parse error in `error`) when it is malformed.
    bool run(const Automation& automation, const std::string& script) {
        auto lines = automation.parse(script, error);
        if (!lines) return false;
        automation.run(*lines, *this, stop);
        return true;
    }

    int framesRun = 0;
    int exitCode = 0;
    bool stop = false;
    std::string error;
    std::vector<std::string> printed;

private:
    World& world_;
    Input& input_;
};

}  // namespace hoyo::test

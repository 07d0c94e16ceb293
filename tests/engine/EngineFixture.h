/*
 * Gives the engine tests a component that writes the hooks it receives as text into a log the test
 * owns, and a loop that steps a world by equal frames. The log must outlive the component, because
 * its destruction is recorded there too.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/World.h"

namespace hoyo::test {

constexpr double kFrame = 1.0 / 60.0;

// Records the hooks a component receives, with the frame they came in.
class Recorder : public Component {
public:
    explicit Recorder(std::vector<std::string>* log = nullptr, std::string id = "") : log_(log), id_(std::move(id)) {}
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { ++updates; note("update"); }
    void lateUpdate() override { note("late"); }
    // Counted but kept out of the text log, so expected logs do not depend on how many fixed steps
    // a frame runs.
    void fixedUpdate() override { ++fixedUpdates; }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onTriggerEnter(GameObject& other) override { note("enter:" + other.name()); }
    void onTriggerExit(GameObject& other) override { note("exit:" + other.name()); }
    void onPointerDown() override { note("down"); }
    void onPointerHeld() override { note("held"); }
    void onPointerUp() override { note("up"); }

    int updates = 0;
    int fixedUpdates = 0;

private:
    void note(const std::string& what) {
        // With id "child" a destroy hook becomes "child:destroy"; with an empty id it stays
        // "destroy".
        if (log_) log_->push_back(id_.empty() ? what : id_ + ":" + what);
    }
    std::vector<std::string>* log_;
    std::string id_;
};

inline void runFrames(World& world, int frames, double dt = kFrame) {
    for (int i = 0; i < frames; ++i) world.frame(dt);
}

}  // namespace hoyo::test

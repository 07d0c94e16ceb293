#pragma once

#include <chrono>
#include <fstream>
#include <memory>
#include <vector>

#include "app/Options.h"
#include "app/Platform.h"
#include "platform/device/AppConfig.h"
#include "platform/device/DeviceBridge.h"
#include "platform/engine/Automation.h"
#include "platform/engine/Input.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"

namespace hoyo {

// When the process started, for start-up timings; set first thing in main().
std::chrono::steady_clock::time_point& processStart();

// The running game: the data folder, the log, the settings store, the world with its
// scenes and the frame loop, headless or in a window.
class App : public ScriptHost {
public:
    static constexpr double kHeadlessFrameTime = 1.0 / 60.0;

    explicit App(Options options);
    ~App() override;

    // Sets up and runs until quit; returns the process exit code.
    int run();
    // Asks the loop to end after the current frame (signals, quit).
    void requestStop(int exitCode);

    World& world() override { return *world_; }
    void runFrames(int frames) override;
    void print(const std::string& line) override;
    void quit(int exitCode) override { requestStop(exitCode); }
    double frameTime() const override { return kHeadlessFrameTime; }
    Automation& automation() { return automation_; }

    // Steps before run() that tests call one by one. Each returns an exit code on failure.
    std::optional<int> openDataDir();
    std::optional<int> openPlatform();
    std::optional<int> openSettings();
    void startScene();
    Platform* platform() const { return platform_.get(); }

private:
    void frame();
    bool step(double dt, const std::filesystem::path& screenshot = {});
    void finishFrame();
    void openLog();
    void openSdks();
    void screenshot(const std::string& file);
    void addAppCommands();
    void waitForTransfers();
    int runWindow();
    bool screenshotDue() const;

    Options options_;
    std::ofstream logFile_;
    int logSink_ = 0;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<AppConfig> config_;
    std::unique_ptr<DeviceBridge> device_;
    Input input_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Platform> platform_;
    Automation automation_;
    bool stop_ = false;
    int exitCode_ = 0;
    long framesRun_ = 0;
};

}  // namespace hoyo

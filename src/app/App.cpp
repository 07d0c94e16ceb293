#include "app/App.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <numeric>
#include <sstream>
#include <thread>

#include "ads/AdCommands.h"
#include "app/GameCommands.h"
#include "app/StopSignal.h"
#include "consent/ConsentCommands.h"
#include "platform/engine/BackgroundTask.h"
#include "platform/engine/Log.h"
#include "platform/engine/RegularFile.h"
#include "platform/i18n/Translations.h"
#include "platform/input/PointerCommands.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/EventJournal.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/sdk/SdkCommands.h"
#include "platform/webview/WebViewCommands.h"
#include "scenes/SceneRegistry.h"
#include "shell/FPSDisplay.h"
#include "shell/dialogs/DialogCommands.h"

namespace hoyo {
namespace {

// Work per drawn frame (events, the frame, the swap), without the wait for the next one.
struct FrameStats {
    std::vector<double> ms;
    void add(double v) { ms.push_back(v); }
    std::string summary() {
        if (ms.empty()) return "frame stats: no frames";
        std::vector<double> sorted(ms);
        std::sort(sorted.begin(), sorted.end());
        double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
        double p95 = sorted[static_cast<std::size_t>(static_cast<double>(sorted.size() - 1) * 0.95)];
        return str("frame stats: ", sorted.size(), " frames, work per frame mean ", mean, " ms, 95th percentile ",
                   p95, " ms");
    }
};

// The game's read-only assets: $HOYO_ASSETS, else the source tree's assets folder.
std::filesystem::path assetDir() {
    if (const char* env = std::getenv("HOYO_ASSETS"); env && *env) return env;
    return HOYO_ASSET_DIR;
}

// A script is a few hundred lines; a megabyte is far more than any needs.
constexpr std::size_t kMaxScriptBytes = 1 << 20;

}  // namespace

std::chrono::steady_clock::time_point& processStart() {
    static std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}

App::App(Options options) : options_(std::move(options)) {
    world_ = std::make_unique<World>(options_.headless ? WallClock::Mode::Manual : WallClock::Mode::System);
    world_->setService<Input>(&input_);
    world_->setHeadless(options_.headless);
    addEngineCommands(automation_);
    PointerCommands::add(automation_);
    addGameCommands(automation_);
    addAdCommands(automation_);
    addDialogCommands(automation_);
    WebViewCommands::add(automation_);
    SdkCommands::add(automation_);
    addConsentCommands(automation_);
    addAppCommands();
}

// Commands that need the app itself: its transfers and its window.
void App::addAppCommands() {
    automation_.add("wait-net", {"wait-net", Automation::expect({}),
                                 [this](ScriptHost&, const Automation::Args&) { waitForTransfers(); }});
    automation_.add("screenshot", {"screenshot FILE", Automation::expect({"word"}),
                                   [this](ScriptHost&, const Automation::Args& args) { screenshot(args[0]); }});
}

// Headless frames take no time and transfers do, so this waits on the clock; replies are
// read on worker threads, so it waits for those too.
void App::waitForTransfers() {
    auto* http = world_->service<HttpClient>();
    auto busy = [&] { return (http && http->pending() > 0) || backgroundTasksRunning() > 0; };
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(35);
    // The configuration fetch starts in the first frame: before it nothing is pending yet,
    // so a script that begins with wait-net runs that frame before it looks.
    if (framesRun_ == 0) runFrames(1);
    // The frame that ends a transfer may hand its reply to a worker, so look again after it.
    do {
        while (!stop_ && busy() && std::chrono::steady_clock::now() < giveUp) {
            runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        runFrames(1);
    } while (!stop_ && busy() && std::chrono::steady_clock::now() < giveUp);
}

// Draws one more frame and writes it as a PNG; only a run with a window has pictures.
void App::screenshot(const std::string& file) {
    if (!platform_ || !platform_->renderer()) {
        Log::error("screenshot: this run has no window (drop --headless and give a display)");
        requestStop(1);
        return;
    }
    if (!step(kHeadlessFrameTime, file)) requestStop(1);
}

App::~App() {
    AnalyticsService::joinChecks();
    world_.reset();  // components may still write settings as they go
    platform_.reset();
    device_.reset();
    config_.reset();
    if (prefs_) prefs_->flush();
    prefs_.reset();
    if (logSink_) Log::removeSink(logSink_);
}

std::optional<int> App::openDataDir() {
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    std::filesystem::path probe = options_.dataDir / ".hoyo-write-test";
    {
        std::ofstream out(probe);
        if (ec || !out || !(out << "ok") || !out.flush()) {
            std::cerr << "hoyo: the data folder " << options_.dataDir.string()
                      << " cannot be written; choose another with --data-dir\n";
            return 1;
        }
    }
    std::filesystem::remove(probe, ec);
    openLog();
    // After the log opens: a course file that cannot be read says so on it.
    registerScenes(*world_, assetDir());
    prefs_ = std::make_unique<Prefs>(options_.dataDir / "prefs.sqlite3");
    world_->setPrefs(prefs_.get());
    openSdks();
    return std::nullopt;
}

// The desktop stand-ins of the phone SDKs: their profile comes from $HOYO_SDK_PROFILE or
// sdk-profile.json in the data folder; what they receive goes to analytics.jsonl.
void App::openSdks() {
    const char* env = std::getenv("HOYO_SDK_PROFILE");
    SdkProfile profile = SdkProfile::load(env && *env ? std::filesystem::path(env) : options_.dataDir / "sdk-profile.json");
    EventJournal::open(options_.dataDir / "analytics.jsonl");
    AnalyticsService::configure(profile);
    // Brought up by the identity component of the first scene, with its handlers, as on a phone.
    SocialSdk::configure(profile);
}

void App::openLog() {
    std::filesystem::path file = options_.logFile.empty() ? options_.dataDir / "hoyo.log" : options_.logFile;
    logFile_.open(file, std::ios::app);
    if (!logFile_) std::cerr << "hoyo: cannot write the log file " << file.string() << "; logging to the console only\n";
    bool toStdout = options_.headless;
    bool console = options_.logToConsole;
    logSink_ = Log::addSink([this, toStdout, console](LogLevel level, std::string_view message) {
        std::string line = Log::format(level, message);
        if (console) {
            (toStdout ? std::cout : std::cerr) << line << '\n';
            (toStdout ? std::cout : std::cerr).flush();
        }
        if (logFile_) {
            logFile_ << line << '\n';
            logFile_.flush();
        }
    });
}

// Every setting left to the deployment, and the device's locale and identity.
std::optional<int> App::openSettings() {
    try {
        config_ = std::make_unique<AppConfig>(AppConfig::Sources{
            assetDir() / "config" / "hoyo.json", options_.dataDir, {},
            {{"adServer", options_.adServer}, {"webHost", options_.webHost}}});
        device_ = std::make_unique<DeviceBridge>(
            DeviceBridge::Settings{options_.dataDir, options_.locale, options_.systemLanguage});
    } catch (const std::exception& ex) {
        std::cerr << "hoyo: " << ex.what() << '\n';
        return 2;
    }
    for (const std::string& problem : config_->problems()) Log::error(str("settings: ", problem));
    world_->setService<AppConfig>(config_.get());
    world_->setService<DeviceBridge>(device_.get());
    // The player's texts are read here, so a broken catalogue is reported at start.
    Translations::catalogue(Translations::languageOf(*world_));
    return std::nullopt;
}

std::optional<int> App::openPlatform() {
    try {
        platform_ = std::make_unique<Platform>(
            *world_, input_, Platform::Settings{options_.headless, options_.fullscreen, !options_.script.empty(),
                                                options_.windowWidth, options_.windowHeight, options_.dataDir / "program-cache"});
    } catch (const std::exception& ex) {
        std::cerr << "hoyo: cannot open the game window (" << ex.what()
                  << "); is a display available? Try --headless, or run under xvfb-run\n";
        return 1;
    }
    return std::nullopt;
}

void App::startScene() {
    std::string first = options_.scene.empty() ? firstSceneName() : options_.scene;
    world_->loadSceneNow(first);
    if (options_.showFps) FPSDisplay::create(*world_);
}

void App::requestStop(int exitCode) {
    stop_ = true;
    exitCode_ = exitCode;
}

void App::frame() { step(kHeadlessFrameTime); }

// The one frame of every driver (the window loop, scripted and headless frames,
// screenshots): the world's frame, the picture asked for, then the end-of-frame step.
bool App::step(double dt, const std::filesystem::path& screenshot) {
    // An unchanged screen is not drawn again; a picture needs this frame drawn.
    if (!screenshot.empty() && platform_ && platform_->renderer()) platform_->renderer()->redrawNextFrame();
    world_->frame(dt);
    bool saved = screenshot.empty() || (platform_ && platform_->saveScreenshot(screenshot));
    finishFrame();
    return saved;
}

// After the world's frame: show it and clear its 2D layer, forget the frame's pointer
// presses and releases, count it, and end the run on a signal or a quit.
void App::finishFrame() {
    if (platform_) platform_->present();
    input_.clearFrameState();
    if (++framesRun_ == 1 && platform_ && platform_->window())
        Log::info(str("first frame shown ",
                      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - processStart()).count(),
                      " ms after start"));
    if (StopSignal::requested()) requestStop(0);
    if (auto code = world_->quitRequested()) requestStop(*code);
}

bool App::screenshotDue() const {
    return !options_.screenshot.empty() && options_.frames >= 0 && framesRun_ + 1 >= options_.frames;
}

// The window's loop: real frame times, paced by vsync or else capped at 60 frames a second.
int App::runWindow() {
    using clock = std::chrono::steady_clock;
    Window& window = *platform_->window();
    auto last = clock::now();
    const auto minFrame = std::chrono::microseconds(16667);
    auto deadline = clock::now() + minFrame;
    FrameStats stats;
    while (!stop_ && !StopSignal::requested() && !window.quitRequested()) {
        if (options_.frames >= 0 && framesRun_ >= options_.frames) break;
        window.pollEvents();
        auto now = clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        bool due = screenshotDue();
        if (!step(dt, due ? options_.screenshot : std::filesystem::path())) exitCode_ = 1;
        stats.add(std::chrono::duration<double, std::milli>(clock::now() - now).count());
        if (stop_) break;
        if (!window.vsyncActive() && !options_.uncapped) {
            // Frames keep to a steady 60 a second: each waits for its own deadline, so a late
            // wake-up is made up by the next frame instead of slowing them all.
            auto after = clock::now();
            if (after < deadline) std::this_thread::sleep_until(deadline);
            deadline = std::max(deadline, after - minFrame) + minFrame;
        }
    }
    if (options_.frameStats) Log::info(stats.summary());
    return exitCode_;
}

void App::runFrames(int frames) {
    for (int i = 0; i < frames && !stop_; ++i) frame();
}

void App::print(const std::string& line) {
    std::cout << line << '\n';
    std::cout.flush();
}

int App::run() {
    std::vector<Automation::Line> script;
    if (!options_.script.empty()) {
        // Only a regular file of bounded size: /dev/zero or a named pipe must not hang the start.
        std::string error;
        std::optional<std::string> text = readRegularFile(options_.script, kMaxScriptBytes, error);
        if (!text) {
            std::cerr << "hoyo: cannot read the script " << options_.script.string() << ": " << error << '\n';
            return 2;
        }
        auto parsed = automation_.parse(*text, error);
        if (!parsed) {
            std::cerr << "hoyo: " << options_.script.string() << ": " << error << '\n';
            return 2;
        }
        script = std::move(*parsed);
    }
    if (!options_.screenshot.empty() && (options_.headless || options_.frames < 1)) {
        std::cerr << "hoyo: --screenshot needs a window and --frames N (N at least 1)\n";
        return 2;
    }
    if (auto failed = openDataDir()) return *failed;
    if (auto failed = openSettings()) return *failed;
    if (auto failed = openPlatform()) return *failed;
    startScene();
    if (!options_.headless && options_.script.empty()) return runWindow();
    if (!options_.script.empty()) {
        automation_.run(script, *this, stop_);
    } else if (options_.frames >= 0) {
        runFrames(options_.frames);
    } else {
        while (!stop_) frame();
    }
    return exitCode_;
}

}  // namespace hoyo

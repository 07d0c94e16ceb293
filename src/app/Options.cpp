/*
 * Turns the command line into an Options value using CLI11. Flags, numbers and plain strings are
 * bound straight to the caller's struct, while paths and the window size pass through local
 * strings and are copied over only once parsing has succeeded. When an exit code is returned,
 * options may therefore be partly filled and the caller should stop.
 */
#include "app/Options.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <CLI/CLI.hpp>

namespace hoyo {

// A variable that is set but empty counts as unset. The folder is only named here, not created.
std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "hoyo";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "hoyo";
    return std::filesystem::current_path() / "hoyo-data";
}

std::optional<int> parseOptions(int argc, const char* const* argv, Options& options) {
    CLI::App cli{"Hoyo: a 3D minigolf game", "hoyo"};
    std::string dataDir = defaultDataDir().string();
    // CLI11 keeps references to these strings and fills them during parse, so they must outlive
    // that call.
    std::string logFile, script;
    // The default is captured now for the help text, so dataDir must already hold it.
    cli.add_option("--data-dir", dataDir, "Folder for saved progress and logs")->capture_default_str();
    cli.add_flag("--headless", options.headless, "Run without a window (silent audio, fixed frame time)");
    cli.add_option("--script", script, "Automation script to run (see docs/automation.md)");
    cli.add_option("--log-file", logFile, "Log file (default: hoyo.log in the data folder)");
    cli.add_option("--scene", options.scene, "Scene to start in");
    cli.add_option("--frames", options.frames, "Run this many frames, then exit");
    cli.add_flag("--fullscreen", options.fullscreen, "Open the window full screen");
    std::string windowSize;
    cli.add_option("--window-size", windowSize, "Window size WIDTHxHEIGHT in pixels (default 1280x720)")
        ->check([](const std::string& text) -> std::string {
            int w = 0, h = 0;
            char x = 0, rest = 0;
            // The fourth conversion catches trailing text: "1280x720" yields 3 fields and passes,
            // "1280x720p" yields 4 and "1280" yields 1, so both are refused.
            if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 1 ||
                h < 1 || w > 16384 || h > 16384)
                return "expects WIDTHxHEIGHT, two whole numbers from 1 to 16384, for example 1810x900";
            // To CLI11 an empty string from a check means the value is valid.
            return {};
        });
    std::string screenshot;
    cli.add_option("--screenshot", screenshot, "Write a PNG of the last frame (with --frames), then exit");
    cli.add_flag("--fps", options.showFps, "Show the frame rate");
    cli.add_flag("--frame-stats", options.frameStats, "Log the work per drawn frame when the window closes");
    cli.add_flag("--uncapped", options.uncapped, "Draw as fast as possible instead of at most 60 frames a second");
    cli.add_option("--ad-server", options.adServer, "Ad server base address (ends in /)");
    cli.add_option("--web-host", options.webHost, "Web host base address for house-ad and policy pages (ends in /)");
    cli.add_option("--locale", options.locale, "Locale to report as the device's, for example es_ES");
    cli.add_option("--system-language", options.systemLanguage, "System language to report, for example Spanish");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp derives from ParseError, so this handler must stay first, or --help would be
        // reported as an error with code 2.
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "hoyo: " << e.what() << "\n\n" << cli.help();
        return 2;
    }
    options.dataDir = dataDir;
    options.logFile = logFile;
    options.script = script;
    options.screenshot = screenshot;
    // Empty means the option was not given, and the size already in options stands.
    if (!windowSize.empty()) {
        char x = 0;
        // The check above has accepted this text, so both numbers are present: "1810x900" sets
        // 1810 and 900.
        std::sscanf(windowSize.c_str(), "%d%c%d", &options.windowWidth, &x, &options.windowHeight);
    }
    return std::nullopt;
}

}  // namespace hoyo

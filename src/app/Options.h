#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace hoyo {

struct Options {
    std::filesystem::path dataDir;
    std::filesystem::path logFile;  // empty: hoyo.log in the data folder
    std::filesystem::path script;
    std::string scene;              // empty: the app's first scene
    bool headless = false;
    bool fullscreen = false;
    int windowWidth = 1280;         // the window's size (--window-size WxH); headless, the screen's
    int windowHeight = 720;
    int frames = -1;                // stop after this many frames (-1: run until quit)
    std::filesystem::path screenshot;  // write a PNG after the frames, then exit
    bool showFps = false;
    bool frameStats = false;        // log the work per drawn frame at exit
    bool uncapped = false;          // a window without vsync draws as fast as it can (benchmarks)
    bool logToConsole = true;       // false: log lines go to the log file only (tools)
    std::string adServer;           // overrides the configured ad server base address
    std::string webHost;            // overrides the configured web host base address
    std::string locale;             // overrides the locale from the environment ("es_ES")
    std::string systemLanguage;     // overrides the system language ("Spanish", "English")
};

// The XDG data home's "hoyo" folder: $XDG_DATA_HOME/hoyo, else ~/.local/share/hoyo.
std::filesystem::path defaultDataDir();

// Fills options from the command line. Returns an exit code when the program must stop
// here (--help: 0, a bad flag: usage and 2).
std::optional<int> parseOptions(int argc, const char* const* argv, Options& options);

}  // namespace hoyo

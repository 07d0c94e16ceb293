// The user's settings files on arbitrary bytes: as config.json over the shipped defaults,
// as the text of every HOYO_ variable, and as sdk-profile.json. None of these may throw or
// crash; whatever the bytes, every setting keeps the type of its default.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/device/AppConfig.h"
#include "platform/engine/Log.h"
#include "platform/sdk/SdkProfile.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path path;
    int quiet = hoyo::Log::addSink([](hoyo::LogLevel, std::string_view) {});

    Folder() {
        std::string pattern = (fs::temp_directory_path() / "hoyo-settings-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) __builtin_trap();
        path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Exactly one of the three accessors answers for each key: the type never changes.
void checkTypes(const hoyo::AppConfig& config) {
    for (const std::string& key : config.keys()) {
        int answers = 0;
        try {
            config.string(key);
            ++answers;
        } catch (const std::invalid_argument&) {
        }
        try {
            config.integer(key);
            ++answers;
        } catch (const std::invalid_argument&) {
        }
        try {
            config.stringList(key);
            ++answers;
        } catch (const std::invalid_argument&) {
        }
        if (answers != 1 || config.origin(key).empty()) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Folder folder;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"config.json", "sdk-profile.json"}) {
        std::ofstream out(folder.path / name, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out.flush()) __builtin_trap();
    }

    hoyo::AppConfig::Sources sources;
    sources.defaultsFile = fs::path(HOYO_SOURCE_DIR) / "assets/config/hoyo.json";
    sources.dataFolder = folder.path;
    sources.environment = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    checkTypes(hoyo::AppConfig(sources));

    // The same bytes as every variable's text (the user file is read as well, as in a run).
    sources.environment = [&bytes](const std::string&) -> std::optional<std::string> { return bytes; };
    checkTypes(hoyo::AppConfig(sources));

    hoyo::SdkProfile::load(folder.path / "sdk-profile.json");
    return 0;
}

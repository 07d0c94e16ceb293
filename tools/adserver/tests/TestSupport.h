/*
 * Shared helpers for the server tests: paths and JSON reading, temporary folders, and a server
 * with its client. RunningServer starts the process on port 0, learns the real port from its
 * output and only then creates the client, so a test can send requests at once.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "ServerProcess.h"

namespace hoyo::test {

using Json = nlohmann::ordered_json;

inline std::string scenarioPath(const std::string& name) {
    return std::string(HOYO_ADSERVER_DIR) + "/scenarios/" + name;
}

inline Json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return Json::parse(in);
}

// A fresh folder under the temp directory, removed with its contents.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hoyo-adserver-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern holds the real path afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which suits a destructor.
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string write(const std::string& name, const std::string& contents) const {
        std::filesystem::path file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the contents are written
        // out before the path is returned.
        std::ofstream(file, std::ios::binary) << contents;
        return file.string();
    }

private:
    std::filesystem::path path_;
};

// A running server on a free port with a client pointed at it.
struct RunningServer {
    explicit RunningServer(const std::string& scenario, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--port", "0", "--scenario", scenario};
        args.insert(args.end(), extra.begin(), extra.end());
        process = std::make_unique<ServerProcess>(args);
        std::optional<int> listening = process->port();
        if (!listening) throw std::runtime_error("hoyo-adserver did not start: " + process->output());
        port = *listening;
        client = std::make_unique<httplib::Client>("127.0.0.1", port);
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

    // Members are destroyed in reverse order: the client goes first, then the process, whose
    // destructor kills a server still running.
    std::unique_ptr<ServerProcess> process;
    int port = 0;
    std::unique_ptr<httplib::Client> client;
};

}  // namespace hoyo::test

#pragma once

#include <string>
#include <vector>

namespace hoyo::test {

struct ProcessResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// Runs a program with arguments (no shell) and waits for it.
ProcessResult runProcess(const std::vector<std::string>& argv);

// A program left running in the background (a local server), stopped by the destructor.
class BackgroundProcess {
public:
    explicit BackgroundProcess(const std::vector<std::string>& argv);
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;
    // Reads its output until a line containing `text` (or the end); returns that line.
    std::string waitForLine(const std::string& text);

private:
    int pid_ = -1;
    int out_ = -1;
    std::string buffer_;
};

// The base address in hoyo-adserver's "listening on http://127.0.0.1:PORT/" line; empty
// when the line is not that. (No std::regex: GCC 12 warns inside it under the sanitizers.)
std::string serverBase(const std::string& listeningLine);

// The local ad server and web host (tools/adserver) on a free port, serving a file of
// tools/adserver/scenarios and, when given, a folder of pages; stopped by the destructor.
class LocalAdServer {
public:
    explicit LocalAdServer(const std::string& scenarioFile, const std::string& pagesFolder = {});
    // "http://127.0.0.1:PORT/", or empty when it did not start (`listening()` has its line).
    const std::string& base() const { return base_; }
    const std::string& listening() const { return listening_; }

private:
    BackgroundProcess process_;
    std::string listening_;
    std::string base_;
};

// The built game executable.
std::string hoyoBinary();

// A fresh folder under the temp directory, removed by the destructor.
class TempDir {
public:
    explicit TempDir(const std::string& tag);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name, const std::string& contents) const;

private:
    std::string path_;
};

}  // namespace hoyo::test

#pragma once

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include <glm/glm.hpp>

#include "support/Process.h"

namespace hoyo::test {

// Plays a course written for the test through the game itself: the course is level 1 of
// an assets folder of its own, and a headless script shoots on it.
class CoursePlay {
public:
    explicit CoursePlay(const std::string& tag) : tmp_(tag) {
        std::filesystem::create_directories(tmp_.path() + "/assets/courses");
        std::filesystem::copy(std::string(HOYO_SOURCE_DIR) + "/assets/config", tmp_.path() + "/assets/config",
                              std::filesystem::copy_options::recursive);
    }

    // Runs the script on the course; the last "state" line as key=value pairs, with the
    // run's output under "output" and its exit code under "exit".
    std::map<std::string, std::string> run(const std::string& course, const std::string& script) {
        tmp_.file("assets/courses/P1.json", course);
        setenv("HOYO_ASSETS", (tmp_.path() + "/assets").c_str(), 1);
        std::string data = tmp_.path() + "/data" + std::to_string(++runs_);
        auto result = runProcess({hoyoBinary(), "--headless", "--data-dir", data, "--script",
                                  tmp_.file("script.txt", "level 1\n" + script)});
        unsetenv("HOYO_ASSETS");
        std::map<std::string, std::string> state;
        std::istringstream in(result.output);
        std::string line, last;
        while (std::getline(in, line))
            if (line.rfind("level=", 0) == 0) last = line;
        std::istringstream words(last);
        for (std::string w; words >> w;)
            if (auto eq = w.find('='); eq != std::string::npos) state[w.substr(0, eq)] = w.substr(eq + 1);
        state["output"] = result.output;
        state["exit"] = std::to_string(result.exitCode);
        return state;
    }

    // The ball's position in a state line; NaN when there is none.
    static glm::vec3 ball(const std::map<std::string, std::string>& state) {
        std::smatch m;
        auto at = state.find("ball");
        std::string text = at == state.end() ? "" : at->second;
        if (!std::regex_search(text, m, std::regex("\\(([-0-9.]+),([-0-9.]+),([-0-9.]+)\\)")))
            return glm::vec3(std::nanf(""));
        return {std::stof(m[1]), std::stof(m[2]), std::stof(m[3])};
    }

private:
    TempDir tmp_;
    int runs_ = 0;
};

}  // namespace hoyo::test

#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/Process.h"

namespace hoyo::test {

// The game's assets with one course of our own as level 1: the shipped settings, the
// course given, and HOYO_ASSETS pointing at them for as long as this lives (also when an
// assertion ends the test early).
class OneCourseAssets {
public:
    OneCourseAssets(TempDir& tmp, const std::string& courseJson) {
        std::filesystem::create_directories(tmp.path() + "/assets/courses");
        std::filesystem::copy(std::string(HOYO_SOURCE_DIR) + "/assets/config", tmp.path() + "/assets/config",
                              std::filesystem::copy_options::recursive);
        tmp.file("assets/courses/P1.json", courseJson);
        setenv("HOYO_ASSETS", (tmp.path() + "/assets").c_str(), 1);
    }
    ~OneCourseAssets() { unsetenv("HOYO_ASSETS"); }
    OneCourseAssets(const OneCourseAssets&) = delete;
    OneCourseAssets& operator=(const OneCourseAssets&) = delete;
};

}  // namespace hoyo::test

#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "courses/CourseData.h"

namespace hoyo {

// Reads course files (JSON, see docs/courses.md). A bad file is an error text naming the
// file and the member at fault, never a crash.
class CourseFile {
public:
    static std::optional<CourseData> parse(const std::string& text, const std::string& name, std::string& error);
    static std::optional<CourseData> load(const std::filesystem::path& file, std::string& error);
};

}  // namespace hoyo

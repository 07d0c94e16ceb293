#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"

namespace hoyo::test {

// An error line that holds every part, whatever the wording around them: tests pin what a
// line names, not its text.
inline bool errorLineWith(const LogCapture& log, std::initializer_list<std::string_view> parts) {
    const std::vector<std::string> lines = log.lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.starts_with("error: ") && std::all_of(parts.begin(), parts.end(), [&](std::string_view p) {
                   return line.find(p) != std::string::npos;
               });
    });
}

}  // namespace hoyo::test

#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/engine/Log.h"

namespace hoyo::test {

// Whether an error line mentions every one of `parts`: for lines whose wording is ours, so a
// test pins what it is about (the failing network, the address) and not the whole text.
inline bool errorLineWith(const LogCapture& log, std::initializer_list<std::string_view> parts) {
    for (const std::string& line : log.lines()) {
        if (line.rfind("error: ", 0) != 0) continue;
        bool all = true;
        for (std::string_view part : parts) all = all && line.find(part) != std::string::npos;
        if (all) return true;
    }
    return false;
}

}  // namespace hoyo::test

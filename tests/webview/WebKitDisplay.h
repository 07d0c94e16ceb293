#pragma once

#include <string>

#include "platform/render/XvfbServer.h"

namespace hoyo::test {

// The one private X server of this test program, started on first use and stopped at exit:
// GTK stays on the display it first opened, so every test with real pages shares it.
XvfbServer& webkitDisplay();

// The base address in hoyo-adserver's "listening on http://127.0.0.1:PORT/" line; empty
// when the line is not that. (No std::regex: GCC 12 warns inside it under the sanitizers.)
std::string serverBase(const std::string& listeningLine);

}  // namespace hoyo::test

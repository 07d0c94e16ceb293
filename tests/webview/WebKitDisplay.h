#pragma once

#include <string>

#include "platform/render/XvfbServer.h"

namespace hoyo::test {

// The one private X server of this test program, started on first use and stopped at exit:
// GTK stays on the display it first opened, so every test with real pages shares it.
XvfbServer& webkitDisplay();

}  // namespace hoyo::test

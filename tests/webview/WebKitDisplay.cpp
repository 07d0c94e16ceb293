/*
 * Starts the shared 1280 by 720 display on first call, then reuses it.
 */
#include "WebKitDisplay.h"

#include <memory>
#include <string>

namespace hoyo::test {

XvfbServer& webkitDisplay() {
    static std::unique_ptr<XvfbServer> server = std::make_unique<XvfbServer>(1280, 720);
    return *server;
}

}  // namespace hoyo::test

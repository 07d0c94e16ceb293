#include "WebKitDisplay.h"

#include <memory>
#include <string>

namespace hoyo::test {

std::string serverBase(const std::string& line) {
    const std::string scheme = "http://127.0.0.1:";
    auto at = line.find("listening on " + scheme);
    if (at == std::string::npos) return {};
    at += std::string("listening on ").size();
    auto slash = line.find('/', at + scheme.size());
    if (slash == std::string::npos || slash == at + scheme.size()) return {};
    return line.substr(at, slash + 1 - at);
}

XvfbServer& webkitDisplay() {
    static std::unique_ptr<XvfbServer> server = std::make_unique<XvfbServer>(1280, 720);
    return *server;
}

}  // namespace hoyo::test

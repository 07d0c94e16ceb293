// The web-view host of hoyo-bot, which always runs headless: the game starts WebKitHost
// only with a window, so the bot's copy of the app is linked with this one instead of
// WebKitGTK. Without GTK, WebKit and GStreamer the bot loads about a third of the shared
// libraries, and every fork of a parked game copies that many fewer mappings.
#include "platform/webkit/WebKitHost.h"

namespace hoyo {

struct WebKitHost::Registry {};

WebKitHost::WebKitHost() : registry_(std::make_shared<Registry>()) {}

WebKitHost::~WebKitHost() = default;

std::unique_ptr<WebKitHost> WebKitHost::start(std::string& error) {
    error = "hoyo-bot is built without web views";
    return nullptr;
}

// Never reached: start() gives no host to call them on.
void WebKitHost::pump() {}
std::unique_ptr<WebView> WebKitHost::create(const std::string&, WebView::Callbacks, bool, const std::string&) {
    return nullptr;
}
std::vector<WebViewState> WebKitHost::openViews() const { return {}; }
std::string WebKitHost::post(const std::string&, const std::string&) { return "hoyo-bot is built without web views"; }
std::string WebKitHost::finishLoading(const std::string&) { return "hoyo-bot is built without web views"; }
std::string WebKitHost::failLoading(const std::string&, const std::string&) { return "hoyo-bot is built without web views"; }
bool WebKitHost::loading() const { return false; }
bool WebKitHost::anyVisible() const { return false; }
int WebKitHost::drawOnto(Image&) { return 0; }

}  // namespace hoyo

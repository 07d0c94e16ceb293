// The entry point of hoyo-webkit.so, the module that WebKitPages loads when a window run
// makes its first web view. It holds WebKitHost and WebKitView and links WebKitGTK; the
// game's executable does not.
#include <memory>
#include <string>

#include "platform/engine/Log.h"
#include "platform/webkit/WebKitHost.h"
#include "platform/webview/PageBackend.h"

namespace hoyo {
namespace {

LogWriter gLog = nullptr;

class WebKitBackend final : public PageBackend {
public:
    explicit WebKitBackend(std::unique_ptr<WebKitHost> host) : host_(std::move(host)) {}

    void follow(Window* window) override { host_->follow(window); }
    void pump() override { host_->pump(); }
    bool anyVisible() const override { return host_->anyVisible(); }
    int drawOnto(Image& frame) override { return host_->drawOnto(frame); }

    std::unique_ptr<WebView> create(const std::string& name, WebView::Callbacks callbacks, bool transparent,
                                    const std::string& userAgent) override {
        return host_->create(name, std::move(callbacks), transparent, userAgent);
    }
    std::vector<WebViewState> openViews() const override { return host_->openViews(); }
    std::string post(const std::string& name, const std::string& text) override { return host_->post(name, text); }
    std::string finishLoading(const std::string& name) override { return host_->finishLoading(name); }
    std::string failLoading(const std::string& name, const std::string& reason) override {
        return host_->failLoading(name, reason);
    }
    bool loading() const override { return host_->loading(); }

private:
    std::unique_ptr<WebKitHost> host_;
};

}  // namespace

// The module's lines go to the game's log.
void Log::write(LogLevel level, std::string_view message) {
    if (gLog) gLog(level, message);
}

}  // namespace hoyo

extern "C" __attribute__((visibility("default"))) hoyo::PageBackend* hoyo_webkit_start(hoyo::LogWriter log,
                                                                                        std::string* error) {
    hoyo::gLog = log;
    std::string why;
    std::unique_ptr<hoyo::WebKitHost> host = hoyo::WebKitHost::start(why);
    if (!host) {
        if (error) *error = why;
        return nullptr;
    }
    return new hoyo::WebKitBackend(std::move(host));
}

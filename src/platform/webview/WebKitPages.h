#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/webview/PageBackend.h"
#include "platform/webview/RecordingWebViewHost.h"

namespace hoyo {

// The web views of a run with a window. WebKitGTK, GTK and GStreamer are two thirds of the
// game's shared libraries (about 100 ms and 40 MB at start), so they live in a module of
// their own (hoyo-webkit.so, next to the game) that is loaded, and GTK started, when the
// first view is made; a run that shows no page never maps them. When the module cannot be
// loaded or GTK cannot start, an error line says why and the run's views are recorded ones.
// Everything runs on the main thread.
class WebKitPages : public WebViewHost, public WebViewDriver {
public:
    explicit WebKitPages(std::filesystem::path module = defaultModule());
    ~WebKitPages() override;
    WebKitPages(const WebKitPages&) = delete;
    WebKitPages& operator=(const WebKitPages&) = delete;

    // Where the build puts the module.
    static std::filesystem::path defaultModule();

    // Whether the module has been loaded and GTK started (false before the first view).
    bool started() const { return backend_ != nullptr; }
    void follow(Window* window);
    void pump();
    bool anyVisible() const;
    int drawOnto(Image& frame);

    std::unique_ptr<WebView> create(const std::string& name, WebView::Callbacks callbacks, bool transparent,
                                    const std::string& userAgent) override;
    std::vector<WebViewState> openViews() const override;
    std::string post(const std::string& name, const std::string& text) override;
    std::string finishLoading(const std::string& name) override;
    std::string failLoading(const std::string& name, const std::string& reason) override;
    bool loading() const override;

private:
    // The driver of whichever host makes the views; null before the first view.
    WebViewDriver* driver() const;
    void start();

    std::filesystem::path module_;
    bool tried_ = false;
    Window* window_ = nullptr;
    std::unique_ptr<PageBackend> backend_;
    std::unique_ptr<RecordingWebViewHost> recorded_;
};

}  // namespace hoyo

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Canvas2D.h"
#include "platform/webview/WebView.h"
#include "platform/webview/WebViewDriver.h"

namespace hoyo {

class WebKitView;
class Window;

// The web views of a run with a window: real WebKitGTK pages in popups over the game
// window. GTK runs on the main thread only, advanced by pump() once a frame, so every
// callback of a view arrives on the main thread, between frames, and none after the view
// is destroyed. The host must outlive its views.
class WebKitHost : public WebViewHost, public WebViewDriver {
public:
    // Starts GTK; it must happen before SDL opens its video. Null and the reason when GTK
    // cannot start (no display). GTK keeps the process's locale as it is.
    static std::unique_ptr<WebKitHost> start(std::string& error);
    ~WebKitHost() override;
    WebKitHost(const WebKitHost&) = delete;
    WebKitHost& operator=(const WebKitHost&) = delete;

    // The window the views are placed over (its position and size are read at each pump).
    void follow(Window* window) { window_ = window; }
    // Once a frame, after SDL's events: places the views where the window now is, then
    // runs everything GTK has pending (page loads, messages, script results).
    void pump();

    std::unique_ptr<WebView> create(const std::string& name, WebView::Callbacks callbacks, bool transparent,
                                    const std::string& userAgent) override;

    std::vector<WebViewState> openViews() const override;
    // Runs Kestrel.call(text) in the real page, which posts through the real bridge.
    std::string post(const std::string& name, const std::string& text) override;
    // A real page loads by itself: these two refuse with a reason.
    std::string finishLoading(const std::string& name) override;
    std::string failLoading(const std::string& name, const std::string& reason) override;
    bool loading() const override;

    bool anyVisible() const;
    // Draws a snapshot of each visible page onto `frame` (the window's picture, rows from
    // the top) where the page is on screen; waits a few seconds at most for each. Returns
    // how many were drawn.
    int drawOnto(Image& frame);

    struct Registry;

private:
    WebKitHost();
    WebKitView* find(const std::string& name, std::string& error) const;

    std::shared_ptr<Registry> registry_;
    Window* window_ = nullptr;
};

}  // namespace hoyo

#pragma once

#include <string>

#include "platform/webview/WebView.h"
#include "platform/webview/WebViewDriver.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _GCancellable GCancellable;

namespace hoyo {

// Where the game's window is on the X screen, in window units, and how many window units
// make one pixel of the game's screen (1 unless the drawable is scaled).
struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
    double unitsPerPixel = 1.0;
    bool operator==(const WindowGeometry&) const = default;
};

// One real page over the game window: a GTK popup window (not decorated or moved by the
// window manager) holding a WebKitGTK view, placed at the game window's position plus the
// margins. Made by WebKitHost, which tells it where the window is.
class WebKitView : public WebView {
public:
    WebKitView(std::string name, WebView::Callbacks callbacks, bool transparent, const std::string& userAgent);
    ~WebKitView() override;
    WebKitView(const WebKitView&) = delete;
    WebKitView& operator=(const WebKitView&) = delete;

    void setMargins(int left, int top, int right, int bottom) override;
    void setVisibility(bool visible) override;
    void loadURL(const std::string& url) override;
    void evaluateJS(const std::string& script) override;

    // Moves and sizes the popup for the window's place; shown only when visible and not empty.
    void follow(const WindowGeometry& window);
    const WebViewState& state() const { return state_; }
    // From loadURL until that page finished loading or failed.
    bool loading() const { return loading_; }
    bool transparent() const { return transparent_; }
    WebKitWebView* page() const { return page_; }
    // Cancelled when the view goes, so nothing started for it calls back into it.
    GCancellable* cancellable() const { return cancellable_; }

private:
    static void onMessage(WebKitUserContentManager*, void* result, void* self);
    static void onLoadChanged(WebKitWebView*, int event, void* self);
    static int onLoadFailed(WebKitWebView*, int event, const char* uri, void* error, void* self);
    // A copy is called: the game may destroy this view from its callback.
    static void call(const WebView::Callback& callback, const std::string& text);
    void place();

    WebView::Callbacks callbacks_;
    WebViewState state_;
    bool transparent_ = false;
    bool loading_ = false;
    bool loadFailed_ = false;  // WebKit reports a finished load after a failed one too
    WindowGeometry window_;
    GtkWidget* popup_ = nullptr;
    WebKitWebView* page_ = nullptr;
    WebKitUserContentManager* content_ = nullptr;
    GCancellable* cancellable_ = nullptr;
};

}  // namespace hoyo

#pragma once

#include <functional>
#include <memory>
#include <string>

namespace hoyo {

// One web page shown over the game. Made by the world's WebViewHost; game code reaches it
// only through the WebViewObject component, whose object owns it.
class WebView {
public:
    using Callback = std::function<void(const std::string& text)>;
    // All three are called on the main thread, between frames, never after the view is gone.
    struct Callbacks {
        Callback message;  // the page's script called Kestrel.call(text)
        Callback error;    // loading failed; the text says why
        Callback loaded;   // a page finished loading; the text is its address
    };

    virtual ~WebView() = default;
    // Pixels from the left, top, right and bottom edges of the game's screen.
    virtual void setMargins(int left, int top, int right, int bottom) = 0;
    virtual void setVisibility(bool visible) = 0;
    virtual void loadURL(const std::string& url) = 0;
    // Runs a script in the loaded page; its result is not read.
    virtual void evaluateJS(const std::string& script) = 0;
};

// Makes web views. The window backend shows real pages over the game window; headless runs
// and tests use a recording host. A world without a host has no web views.
class WebViewHost {
public:
    virtual ~WebViewHost() = default;
    // `name` is the carrying object's name, for logs and the script commands; an empty
    // user agent means the platform's own.
    virtual std::unique_ptr<WebView> create(const std::string& name, WebView::Callbacks callbacks, bool transparent,
                                            const std::string& userAgent) = 0;
};

}  // namespace hoyo

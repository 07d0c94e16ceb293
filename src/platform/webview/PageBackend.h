#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/webview/WebView.h"
#include "platform/webview/WebViewDriver.h"

namespace hoyo {

struct Image;
class Window;

// Real pages over a game window, as the WebKit module gives them to WebKitPages: the views
// and their driver, and the steps the window's frames take.
class PageBackend : public WebViewHost, public WebViewDriver {
public:
    // The window the views are placed over.
    virtual void follow(Window* window) = 0;
    // Once a frame, after SDL's events: places the views and runs what the pages have pending.
    virtual void pump() = 0;
    virtual bool anyVisible() const = 0;
    // Draws each visible page onto `frame` where it is on screen; returns how many.
    virtual int drawOnto(Image& frame) = 0;
};

// The module's one entry point: starts GTK and gives a backend, or null and the reason. The
// module writes its log lines through `log`, since it has no copy of the game's log.
using LogWriter = void (*)(LogLevel level, std::string_view message);
using PageBackendStart = PageBackend* (*)(LogWriter log, std::string* error);
constexpr const char* kPageBackendStart = "hoyo_webkit_start";

}  // namespace hoyo

/*
 * Puts off loading the page module until the first view is created, then passes calls on to
 * whichever host that attempt produced. create() runs start() once, which leaves either backend_
 * or recorded_ set, and driver() picks between them. A window given to follow() before that is
 * kept in window_ and handed over when the backend starts. While neither host exists, queries
 * answer with empty results and actions with a text saying why nothing was done.
 */
#include "platform/webview/WebKitPages.h"

#include <dlfcn.h>

#include "platform/engine/Log.h"

namespace hoyo {

WebKitPages::WebKitPages(std::filesystem::path module) : module_(std::move(module)) {}

// The module stays mapped to the end of the process: GTK and WebKit cannot be unloaded.
WebKitPages::~WebKitPages() = default;

std::filesystem::path WebKitPages::defaultModule() { return HOYO_WEBKIT_MODULE; }

void WebKitPages::start() {
    // Set before the attempt, not after it, so a failed load is not tried again by the next
    // create(); a run keeps one kind of host.
    tried_ = true;
    std::string error;
    // RTLD_LOCAL: the module's own names stay its own; it reaches the game only through
    // the backend and the log writer.
    if (void* handle = dlopen(module_.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        auto begin = reinterpret_cast<PageBackendStart>(dlsym(handle, kPageBackendStart));
        // A null result from begin leaves backend_ empty, so that failure ends in the recording
        // host below just like a missing symbol.
        if (!begin)
            error = str("the module ", module_.string(), " has no ", kPageBackendStart);
        else
            backend_.reset(begin(&Log::write, &error));
    } else {
        // dlerror() clears its message when read and can return null, so it is called once and the
        // result kept.
        const char* why = dlerror();
        error = str("cannot load ", module_.string(), " (", why ? why : "unknown reason", ")");
    }
    if (backend_) {
        backend_->follow(window_);
        return;
    }
    Log::error(str("web views: ", error, "; pages are only recorded in this run"));
    recorded_ = std::make_unique<RecordingWebViewHost>();
}

WebViewDriver* WebKitPages::driver() const {
    if (backend_) return backend_.get();
    return recorded_.get();
}

void WebKitPages::follow(Window* window) {
    window_ = window;
    if (backend_) backend_->follow(window);
}

void WebKitPages::pump() {
    if (backend_) backend_->pump();
}

// Recorded views have nothing to draw, so this, pump() and drawOnto() ask the backend alone.
bool WebKitPages::anyVisible() const { return backend_ && backend_->anyVisible(); }

int WebKitPages::drawOnto(Image& frame) { return backend_ ? backend_->drawOnto(frame) : 0; }

std::unique_ptr<WebView> WebKitPages::create(const std::string& name, WebView::Callbacks callbacks, bool transparent,
                                             const std::string& userAgent) {
    // After start() one of the two hosts is set, which is why recorded_ is used below without a
    // check.
    if (!tried_) start();
    if (backend_) return backend_->create(name, std::move(callbacks), transparent, userAgent);
    return recorded_->create(name, std::move(callbacks), transparent, userAgent);
}

std::vector<WebViewState> WebKitPages::openViews() const {
    if (WebViewDriver* d = driver()) return d->openViews();
    return {};
}

// Before the first view there is nothing to act on; the texts are the real host's.
std::string WebKitPages::post(const std::string& name, const std::string& text) {
    if (WebViewDriver* d = driver()) return d->post(name, text);
    return name.empty() ? "there is no open web view" : "there is no open web view named \"" + name + "\"";
}

std::string WebKitPages::finishLoading(const std::string& name) {
    if (WebViewDriver* d = driver()) return d->finishLoading(name);
    return "only a headless run plays the page's side; a real page finishes loading by itself";
}

std::string WebKitPages::failLoading(const std::string& name, const std::string& reason) {
    if (WebViewDriver* d = driver()) return d->failLoading(name, reason);
    return "only a headless run plays the page's side; a real page fails by itself";
}

bool WebKitPages::loading() const {
    WebViewDriver* d = driver();
    return d && d->loading();
}

}  // namespace hoyo

/*
 * Lets a scene object own one web view: Init() has the world's WebViewHost make it, the other
 * calls pass through to it, and onDestroy() releases it.
 */
#include "platform/webview/WebViewObject.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace hoyo {

void WebViewObject::Init(WebView::Callbacks callbacks, bool transparent, const std::string& userAgent) {
    WebViewHost* host = world().service<WebViewHost>();
    if (!host) {
        Log::error("WebViewObject: this run has no web views; the page is not shown");
        return;
    }
    // On a second Init() the new view is made first, then the assignment destroys the old one.
    view_ = host->create(gameObject().name(), std::move(callbacks), transparent, userAgent);
}

void WebViewObject::SetMargins(int left, int top, int right, int bottom) {
    if (view_) view_->setMargins(left, top, right, bottom);
}

void WebViewObject::SetVisibility(bool visible) {
    // Kept even without a view, so visible() tells what was last asked for.
    visible_ = visible;
    if (view_) view_->setVisibility(visible);
}

void WebViewObject::LoadURL(const std::string& url) {
    if (view_) view_->loadURL(url);
}

void WebViewObject::EvaluateJS(const std::string& script) {
    if (view_) view_->evaluateJS(script);
}

void WebViewObject::onDestroy() { view_.reset(); }

}  // namespace hoyo

#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/webview/WebView.h"

namespace hoyo {

// The component that carries one web view on a scene object of its own; destroying the
// object destroys the view. Before Init, or in a world without a WebViewHost, every call
// does nothing (with one error line at Init).
class WebViewObject : public Component {
public:
    void Init(WebView::Callbacks callbacks, bool transparent = false, const std::string& userAgent = "");
    void SetMargins(int left, int top, int right, int bottom);
    void SetVisibility(bool visible);
    void LoadURL(const std::string& url);
    void EvaluateJS(const std::string& script);

    bool hasView() const { return view_ != nullptr; }
    bool visible() const { return visible_; }

    void onDestroy() override;

private:
    std::unique_ptr<WebView> view_;
    bool visible_ = false;
};

}  // namespace hoyo

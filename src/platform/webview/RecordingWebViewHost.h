#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/webview/WebView.h"
#include "platform/webview/WebViewDriver.h"

namespace hoyo {

// The web view host of headless runs and tests: no pages, only a log line for everything
// the game asks of a view ("webview webViewInter: load http://..."). The page's side (a
// message through Kestrel, the end of a load, a failure) happens when a test or a script
// says so, through WebViewDriver, and calls the view's callbacks right there, on the
// calling thread. Views may outlive the host; they then stop being listed.
class RecordingWebViewHost : public WebViewHost, public WebViewDriver {
public:
    RecordingWebViewHost();
    ~RecordingWebViewHost() override;
    RecordingWebViewHost(const RecordingWebViewHost&) = delete;
    RecordingWebViewHost& operator=(const RecordingWebViewHost&) = delete;

    std::unique_ptr<WebView> create(const std::string& name, WebView::Callbacks callbacks, bool transparent,
                                    const std::string& userAgent) override;

    std::vector<WebViewState> openViews() const override;
    std::string post(const std::string& name, const std::string& text) override;
    std::string finishLoading(const std::string& name) override;
    std::string failLoading(const std::string& name, const std::string& reason) override;
    // Recorded pages load only when told to.
    bool loading() const override { return false; }

    // The scripts the newest view of that name (or the newest view) was asked to run,
    // oldest first; empty when there is no such view.
    std::vector<std::string> scripts(const std::string& name = "") const;

    class View;
    struct Registry;

private:
    View* find(const std::string& name, std::string& error) const;

    std::shared_ptr<Registry> registry_;
};

}  // namespace hoyo

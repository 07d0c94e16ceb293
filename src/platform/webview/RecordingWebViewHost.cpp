/*
 * Stands in for real web pages by keeping each view's requested state and scripts in memory and
 * logging every request. Views enter a shared registry when constructed and leave it when
 * destroyed, and the driver methods look them up there by name. A driver call logs the simulated
 * page event first, then runs the matching game callback before it returns. That callback may
 * destroy the view, so the driver methods don't touch the view afterwards.
 */
#include "platform/webview/RecordingWebViewHost.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace hoyo {

// The open views in the order they were made; views leave it as they are destroyed.
struct RecordingWebViewHost::Registry {
    // Not owning: the pointers stay valid because each view adds itself in its constructor and
    // removes itself in its destructor.
    std::vector<View*> open;
};

class RecordingWebViewHost::View : public WebView {
public:
    // Sharing ownership of the registry lets the destructor still unlist the view after the host
    // is gone.
    View(std::shared_ptr<Registry> registry, std::string name, WebView::Callbacks callbacks)
        : registry_(std::move(registry)), callbacks_(std::move(callbacks)) {
        state_.name = std::move(name);
        registry_->open.push_back(this);
    }
    ~View() override {
        auto& open = registry_->open;
        // Keeps the remaining views in creation order, which find() relies on to pick the newest.
        open.erase(std::remove(open.begin(), open.end(), this), open.end());
        say("destroyed");
    }

    void setMargins(int left, int top, int right, int bottom) override {
        state_.left = left;
        state_.top = top;
        state_.right = right;
        state_.bottom = bottom;
        say(str("margins ", left, " ", top, " ", right, " ", bottom));
    }
    void setVisibility(bool visible) override {
        state_.visible = visible;
        say(visible ? "visible" : "hidden");
    }
    void loadURL(const std::string& url) override {
        state_.address = url;
        say("load " + url);
    }
    void evaluateJS(const std::string& script) override {
        scripts_.push_back(script);
        say("script " + script);
    }

    const WebViewState& state() const { return state_; }
    const std::vector<std::string>& scripts() const { return scripts_; }

    void say(const std::string& what) const { Log::info(str("webview ", state_.name, ": ", what)); }

    // A copy is called: the callback may destroy this view.
    static void call(const WebView::Callback& callback, const std::string& text) {
        // An unset callback is skipped, so the driver call that led here still counts as a
        // success.
        if (!callback) return;
        WebView::Callback copy = callback;
        copy(text);
    }
    const WebView::Callbacks& callbacks() const { return callbacks_; }

private:
    std::shared_ptr<Registry> registry_;
    WebView::Callbacks callbacks_;
    WebViewState state_;
    std::vector<std::string> scripts_;
};

RecordingWebViewHost::RecordingWebViewHost() : registry_(std::make_shared<Registry>()) {}

// Views still open are forgotten, not destroyed: their owners hold them.
RecordingWebViewHost::~RecordingWebViewHost() = default;

std::unique_ptr<WebView> RecordingWebViewHost::create(const std::string& name, WebView::Callbacks callbacks,
                                                      bool transparent, const std::string& userAgent) {
    auto view = std::make_unique<View>(registry_, name, std::move(callbacks));
    // Transparency and user agent appear only in this log line; the view doesn't keep them.
    view->say(str("created (", transparent ? "transparent" : "opaque", ", user agent ",
                  userAgent.empty() ? "default" : "\"" + userAgent + "\"", ")"));
    return view;
}

std::vector<WebViewState> RecordingWebViewHost::openViews() const {
    std::vector<WebViewState> states;
    for (const View* view : registry_->open) states.push_back(view->state());
    return states;
}

RecordingWebViewHost::View* RecordingWebViewHost::find(const std::string& name, std::string& error) const {
    const auto& open = registry_->open;
    // Searches from the newest back, and an empty name matches the first view seen. With views A,
    // B, A open, "A" and "" both give the third, and "B" gives the second.
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (name.empty() || (*it)->state().name == name) return *it;
    error = name.empty() ? "there is no open web view" : "there is no open web view named \"" + name + "\"";
    return nullptr;
}

std::string RecordingWebViewHost::post(const std::string& name, const std::string& text) {
    std::string error;
    View* view = find(name, error);
    if (!view) return error;
    view->say("the page posts " + text);
    View::call(view->callbacks().message, text);
    return {};
}

std::string RecordingWebViewHost::finishLoading(const std::string& name) {
    std::string error;
    View* view = find(name, error);
    if (!view) return error;
    // Copied because the callback may destroy the view, and the text passed to it must outlive
    // that.
    const std::string address = view->state().address;
    if (address.empty()) return "the web view \"" + view->state().name + "\" has not been asked to load anything";
    view->say("loaded " + address);
    View::call(view->callbacks().loaded, address);
    return {};
}

std::string RecordingWebViewHost::failLoading(const std::string& name, const std::string& reason) {
    std::string error;
    View* view = find(name, error);
    if (!view) return error;
    // Unlike finishLoading(), this works without an earlier loadURL().
    view->say("load failed: " + reason);
    View::call(view->callbacks().error, reason);
    return {};
}

std::vector<std::string> RecordingWebViewHost::scripts(const std::string& name) const {
    std::string error;
    const View* view = find(name, error);
    // The lookup error is dropped, so a missing view and one that ran no scripts look the same.
    return view ? view->scripts() : std::vector<std::string>{};
}

}  // namespace hoyo

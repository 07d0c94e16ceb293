#pragma once

#include <string>
#include <vector>

namespace hoyo {

// What one open web view looks like from outside, for the `webview` script command.
struct WebViewState {
    std::string name;     // the carrying object's name
    std::string address;  // the last address asked for; empty before the first load
    int left = 0, top = 0, right = 0, bottom = 0;
    bool visible = false;
};

// What scripts and tests may do to the open web views of a run, beside the game's own
// calls. Both hosts offer it: the recording host plays the page's side itself; the window's
// host can only ask the real page to post. Every action picks the newest open view, or the
// newest one named `name` when that is not empty, and returns an empty text when done or
// else why it could not.
class WebViewDriver {
public:
    virtual ~WebViewDriver() = default;
    // Oldest first.
    virtual std::vector<WebViewState> openViews() const = 0;
    // The page's script calls Kestrel.call(text).
    virtual std::string post(const std::string& name, const std::string& text) = 0;
    // The page at the view's address finishes loading.
    virtual std::string finishLoading(const std::string& name) = 0;
    // Loading fails for `reason`.
    virtual std::string failLoading(const std::string& name, const std::string& reason) = 0;
    // Whether a page of an open view is on its way by itself (only real pages are).
    virtual bool loading() const = 0;
};

}  // namespace hoyo

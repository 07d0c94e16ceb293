#pragma once

namespace hoyo {

class Automation;

// The script commands of the web views, over the world's WebViewDriver service:
//   webview                          prints each open view, oldest first
//   webview-post [view=NAME] TEXT    the page posts TEXT through Kestrel
//   webview-finish [view=NAME]       the page at the view's address finishes loading
//   webview-fail [view=NAME] TEXT    loading fails for the reason TEXT
//   webview-wait                     runs frames until no real page is loading (30 s at most)
// They act on the newest open view, or the newest one called NAME. A command that cannot
// do what it says logs an error and stops the script with exit code 1.
class WebViewCommands {
public:
    static void add(Automation& automation);
};

}  // namespace hoyo

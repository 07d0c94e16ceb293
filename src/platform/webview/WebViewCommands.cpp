/*
 * Registers the web view script commands and connects them to the WebViewDriver service of the
 * running world. For the commands that act on a view, action() pairs an argument check with a
 * handler: check() refuses badly formed words, then the handler splits them with target(), finds
 * the driver and runs the given call. An empty text from the driver means success; other texts go
 * to fail(), which ends the script. Listing and waiting have handlers of their own.
 */
#include "platform/webview/WebViewCommands.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/engine/Automation.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/webview/WebViewDriver.h"

namespace hoyo {
namespace {

using Args = Automation::Args;

constexpr const char* kViewPrefix = "view=";

// rfind() limited to position 0 can match only at the start, so this is a prefix test.
bool namesView(const std::string& word) { return word.rfind(kViewPrefix, 0) == 0; }

// The optional leading view=NAME, and the rest joined again with single spaces.
struct Target {
    std::string view;
    std::string text;
};

Target target(const Args& args) {
    Target t;
    std::size_t first = 0;
    if (!args.empty() && namesView(args[0])) {
        t.view = args[0].substr(std::string(kViewPrefix).size());
        first = 1;
    }
    // The words "view=shop", "a", "b" give the view "shop" and the text "a b". Only the first word
    // is tested for the prefix, so a later view= is part of the text.
    for (std::size_t i = first; i < args.size(); ++i) t.text += (t.text.empty() ? "" : " ") + args[i];
    return t;
}

// Checks for [view=NAME] followed by text (needsText) or by nothing.
std::function<std::string(const Args&)> check(bool needsText) {
    return [needsText](const Args& args) -> std::string {
        // A bare "view=" has to be caught here: target() would return an empty name, which means
        // the newest view.
        if (!args.empty() && namesView(args[0]) && args[0].size() == std::string(kViewPrefix).size())
            return "needs a name after view=";
        Target t = target(args);
        if (needsText && t.text.empty()) return "needs a text";
        if (!needsText && !t.text.empty()) return "takes no text, only view=NAME";
        return {};
    };
}

void fail(ScriptHost& host, const std::string& message) {
    Log::error(message);
    host.quit(1);
}

Automation::Command action(const std::string& usage, bool needsText,
                           std::function<std::string(WebViewDriver&, const Target&)> act) {
    // "webview-post [view=NAME] TEXT" gives "webview-post". A usage without a space is taken
    // whole, since find() then returns npos.
    std::string name = usage.substr(0, usage.find(' '));
    // name and act are captured by copy because the handler runs after action() has returned.
    return {usage, check(needsText), [name, act](ScriptHost& host, const Args& args) {
                auto* driver = host.world().service<WebViewDriver>();
                if (!driver) return fail(host, name + ": this run has no web views");
                if (std::string problem = act(*driver, target(args)); !problem.empty()) fail(host, name + ": " + problem);
            }};
}

// Pages that load slower than this are left to load while the script goes on.
constexpr auto kMaxPageWait = std::chrono::seconds(30);

// Real frames on the real clock, as wait-net does: script frames take no time of their own.
void waitForPages(ScriptHost& host) {
    auto* driver = host.world().service<WebViewDriver>();
    if (!driver) return fail(host, "webview-wait: this run has no web views");
    // The steady clock does not jump when the system time is changed, so the limit holds.
    auto giveUp = std::chrono::steady_clock::now() + kMaxPageWait;
    while (driver->loading() && std::chrono::steady_clock::now() < giveUp) {
        host.runFrames(1);
        // The short sleep keeps the loop from using a whole core while the page loads.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (driver->loading()) Log::warning("webview-wait: a page is still loading after 30 s; the script goes on");
    // Runs even when nothing was loading, so the command takes at least one frame.
    host.runFrames(1);
}

std::string describe(const WebViewState& v) {
    return str(v.name, " address=", v.address, " margins=", v.left, ",", v.top, ",", v.right, ",", v.bottom,
               v.visible ? " visible" : " hidden");
}

}  // namespace

void WebViewCommands::add(Automation& a) {
    a.add("webview", {"webview", Automation::expect({}), [](ScriptHost& host, const Args&) {
                          auto* driver = host.world().service<WebViewDriver>();
                          if (!driver) return fail(host, "webview: this run has no web views");
                          auto views = driver->openViews();
                          // Having no views is a normal answer here, not a failure, so the script
                          // goes on.
                          if (views.empty()) host.print("no open web views");
                          for (const WebViewState& view : views) host.print(describe(view));
                      }});
    a.add("webview-wait", {"webview-wait", Automation::expect({}),
                           [](ScriptHost& host, const Args&) { waitForPages(host); }});
    a.add("webview-post", action("webview-post [view=NAME] TEXT", true, [](WebViewDriver& d, const Target& t) {
              return d.post(t.view, t.text);
          }));
    a.add("webview-finish", action("webview-finish [view=NAME]", false,
                                   [](WebViewDriver& d, const Target& t) { return d.finishLoading(t.view); }));
    a.add("webview-fail", action("webview-fail [view=NAME] TEXT", true, [](WebViewDriver& d, const Target& t) {
              return d.failLoading(t.view, t.text);
          }));
}

}  // namespace hoyo

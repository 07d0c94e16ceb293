#include "platform/webkit/WebKitView.h"

#include <algorithm>
#include <cmath>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/engine/Log.h"

namespace hoyo {
namespace {

// The script message handler that the bridge object posts to.
constexpr const char* kHandler = "kestrel";

// The page's way to the app: Kestrel.call(text), defined before any script of the page runs.
constexpr const char* kBridgeScript =
    "window.Kestrel = { call: function (text) { window.webkit.messageHandlers.kestrel.postMessage(String(text)); } };";

// Only the view's name goes with a script: the view may be gone when it ends.
void onScriptDone(GObject* source, GAsyncResult* result, gpointer data) {
    char* name = static_cast<char*>(data);
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (error) {
        if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
            Log::warning(str("webview ", name, ": the script failed: ", error->message));
        g_error_free(error);
    }
    if (value) g_object_unref(value);
    g_free(name);
}

}  // namespace

WebKitView::WebKitView(std::string name, WebView::Callbacks callbacks, bool transparent, const std::string& userAgent)
    : callbacks_(std::move(callbacks)), transparent_(transparent) {
    state_.name = std::move(name);
    cancellable_ = g_cancellable_new();

    content_ = webkit_user_content_manager_new();
    // Connected before the handler is registered, so no message is missed.
    g_signal_connect(content_, "script-message-received::kestrel", G_CALLBACK(&WebKitView::onMessage), this);
    webkit_user_content_manager_register_script_message_handler(content_, kHandler);
    WebKitUserScript* bridge = webkit_user_script_new(kBridgeScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content_, bridge);
    webkit_user_script_unref(bridge);

    WebKitSettings* settings = webkit_settings_new();
    if (!userAgent.empty()) webkit_settings_set_user_agent(settings, userAgent.c_str());
    page_ = WEBKIT_WEB_VIEW(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content_, "settings", settings, nullptr));
    g_object_unref(settings);
    g_signal_connect(page_, "load-changed", G_CALLBACK(&WebKitView::onLoadChanged), this);
    g_signal_connect(page_, "load-failed", G_CALLBACK(&WebKitView::onLoadFailed), this);

    // A popup is neither decorated nor placed by the window manager, and takes no key focus,
    // so the back key still reaches the game.
    popup_ = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_window_set_title(GTK_WINDOW(popup_), state_.name.c_str());
    if (transparent_) {
        GdkRGBA clear{0, 0, 0, 0};
        webkit_web_view_set_background_color(page_, &clear);
        // Without a compositing manager X shows the clear parts black; screenshots blend them.
        if (GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(popup_)))
            gtk_widget_set_visual(popup_, rgba);
        gtk_widget_set_app_paintable(popup_, TRUE);
    }
    gtk_container_add(GTK_CONTAINER(popup_), GTK_WIDGET(page_));
    gtk_widget_show(GTK_WIDGET(page_));
}

WebKitView::~WebKitView() {
    g_cancellable_cancel(cancellable_);
    g_signal_handlers_disconnect_by_data(page_, this);
    g_signal_handlers_disconnect_by_data(content_, this);
    webkit_user_content_manager_unregister_script_message_handler(content_, kHandler);
    // Takes the page with it; the web process closes the page by itself.
    gtk_widget_destroy(popup_);
    g_object_unref(content_);
    g_object_unref(cancellable_);
}

void WebKitView::setMargins(int left, int top, int right, int bottom) {
    state_.left = left;
    state_.top = top;
    state_.right = right;
    state_.bottom = bottom;
    place();
}

void WebKitView::setVisibility(bool visible) {
    state_.visible = visible;
    place();
}

void WebKitView::loadURL(const std::string& url) {
    state_.address = url;
    loading_ = true;
    webkit_web_view_load_uri(page_, url.c_str());
}

void WebKitView::evaluateJS(const std::string& script) {
    webkit_web_view_evaluate_javascript(page_, script.c_str(), -1, nullptr, nullptr, cancellable_, &onScriptDone,
                                        g_strdup(state_.name.c_str()));
}

void WebKitView::follow(const WindowGeometry& window) {
    if (window == window_) return;
    window_ = window;
    place();
}

void WebKitView::place() {
    auto units = [&](int pixels) { return static_cast<int>(std::lround(pixels * window_.unitsPerPixel)); };
    int x = window_.x + units(state_.left);
    int y = window_.y + units(state_.top);
    int width = window_.width - units(state_.left) - units(state_.right);
    int height = window_.height - units(state_.top) - units(state_.bottom);
    if (!state_.visible || width <= 0 || height <= 0) {
        gtk_widget_hide(popup_);
        return;
    }
    gtk_window_move(GTK_WINDOW(popup_), x, y);
    gtk_window_set_default_size(GTK_WINDOW(popup_), width, height);
    gtk_window_resize(GTK_WINDOW(popup_), width, height);
    if (!gtk_widget_get_visible(popup_)) gtk_widget_show(popup_);
}

void WebKitView::call(const WebView::Callback& callback, const std::string& text) {
    if (!callback) return;
    WebView::Callback copy = callback;
    copy(text);
}

void WebKitView::onMessage(WebKitUserContentManager*, void* result, void* self) {
    auto* view = static_cast<WebKitView*>(self);
    JSCValue* value = webkit_javascript_result_get_js_value(static_cast<WebKitJavascriptResult*>(result));
    char* text = jsc_value_to_string(value);
    std::string message = text ? text : "";
    g_free(text);
    call(view->callbacks_.message, message);
}

void WebKitView::onLoadChanged(WebKitWebView* page, int event, void* self) {
    auto* view = static_cast<WebKitView*>(self);
    if (event == WEBKIT_LOAD_STARTED) view->loadFailed_ = false;
    if (event != WEBKIT_LOAD_FINISHED) return;
    view->loading_ = false;
    if (view->loadFailed_) return;
    const char* uri = webkit_web_view_get_uri(page);
    call(view->callbacks_.loaded, uri ? uri : view->state_.address);
}

int WebKitView::onLoadFailed(WebKitWebView*, int, const char* uri, void* error, void* self) {
    auto* view = static_cast<WebKitView*>(self);
    view->loadFailed_ = true;
    auto* e = static_cast<GError*>(error);
    // A load replaced by a newer one (a second loadURL) did not fail.
    if (g_error_matches(e, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) {
        Log::info(str("webview ", view->state_.name, ": the load of ", uri ? uri : "", " was replaced by another"));
        return FALSE;
    }
    view->loading_ = false;
    call(view->callbacks_.error, str(uri ? uri : "", ": ", e ? e->message : "unknown error"));
    // Handled: WebKit's own error page would load and report a finished load of its own.
    return TRUE;
}

}  // namespace hoyo

/*
 * Runs web pages next to the game by iterating GTK's default main context from the caller's
 * thread. Host and views share a registry: a view enters it when created and leaves it when
 * destroyed, and lookups, state queries and screenshots work from that list. pump moves the views
 * along with the window and then dispatches pending events. A screenshot iterates the same context
 * while it waits, so page callbacks can run, and views can close, in the middle of it.
 */
#include "platform/webkit/WebKitHost.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <SDL2/SDL.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/engine/Log.h"
#include "platform/render/Window.h"
#include "platform/webkit/WebKitView.h"

namespace hoyo {

// Shared between the host and each view, so that a view outliving the host can still take itself
// off the list. The pointers do not own the views. The geometry is the last one that pump saw.
struct WebKitHost::Registry {
    std::vector<WebKitView*> open;  // oldest first
    WindowGeometry window;
};

namespace {

// A frame's pump stops after this many dispatches so that a flood of page events cannot
// hold the frame; the rest waits for the next frame.
constexpr int kMaxDispatchesPerPump = 1000;
// How long a screenshot waits for one page's snapshot.
constexpr auto kSnapshotWait = std::chrono::seconds(5);

// The view the game holds: a WebKitView listed in its host while it lives.
class HostedView : public WebView {
public:
    HostedView(std::shared_ptr<WebKitHost::Registry> registry, std::unique_ptr<WebKitView> view)
        : registry_(std::move(registry)), view_(std::move(view)) {
        registry_->open.push_back(view_.get());
        // pump calls follow only when the geometry changes, so a new view has to be given the
        // current one here.
        view_->follow(registry_->window);
    }
    ~HostedView() override {
        // This body runs before view_ is destroyed, so the list never keeps a pointer to a dead
        // view.
        auto& open = registry_->open;
        open.erase(std::remove(open.begin(), open.end(), view_.get()), open.end());
    }
    void setMargins(int left, int top, int right, int bottom) override { view_->setMargins(left, top, right, bottom); }
    void setVisibility(bool visible) override { view_->setVisibility(visible); }
    void loadURL(const std::string& url) override { view_->loadURL(url); }
    void evaluateJS(const std::string& script) override { view_->evaluateJS(script); }

private:
    std::shared_ptr<WebKitHost::Registry> registry_;
    std::unique_ptr<WebKitView> view_;
};

// A snapshot on its way; freed by whichever side is last (the waiter may give up first).
struct Snapshot {
    bool done = false;
    bool abandoned = false;
    cairo_surface_t* surface = nullptr;
};

void onSnapshot(GObject* source, GAsyncResult* result, gpointer data) {
    auto* snapshot = static_cast<Snapshot*>(data);
    GError* error = nullptr;
    // The surface handed out belongs to the caller, so this side or the waiter has to destroy it.
    // It is null when the request failed.
    snapshot->surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (error) {
        // Cancelling a request is not worth a warning; any other failure is.
        if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
            Log::warning(str("webview: no snapshot of the page for the screenshot: ", error->message));
        g_error_free(error);
    }
    snapshot->done = true;
    // Set only by a waiter that has stopped looking, which leaves the surface and the record to be
    // freed here.
    if (snapshot->abandoned) {
        if (snapshot->surface) cairo_surface_destroy(snapshot->surface);
        delete snapshot;
    }
}

// Cairo's ARGB32 is premultiplied, one native-endian 32-bit word a pixel; the frame is
// straight RGBA bytes. The page is scaled to its place on screen by the nearest pixel.
void blend(cairo_surface_t* surface, Image& frame, int x0, int y0, int width, int height) {
    // Cairo may still hold pending drawing; it has to be flushed before the pixels are read
    // directly.
    cairo_surface_flush(surface);
    const int sw = cairo_image_surface_get_width(surface), sh = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data || sw <= 0 || sh <= 0 || width <= 0 || height <= 0) return;
    // The loops are clipped to the frame, but the source position still counts from the unclipped
    // corner. With y0 at -10, a height of 200 and a source 100 high, frame row 0 reads source row
    // 5.
    for (int y = std::max(0, y0); y < std::min(frame.height, y0 + height); ++y) {
        const int sy = (y - y0) * sh / height;
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(sy) * stride);
        for (int x = std::max(0, x0); x < std::min(frame.width, x0 + width); ++x) {
            const std::uint32_t argb = row[(x - x0) * sw / width];
            const unsigned a = argb >> 24, r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
            std::uint8_t* px = &frame.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                                            static_cast<std::size_t>(x)) * 4];
            // The page's colour is already multiplied by its alpha, so only the frame's share is
            // scaled. Red 128 with alpha 128 over 100 gives 128 + 49 = 177. A premultiplied
            // channel is at most its alpha, so the sum stays within 255.
            px[0] = static_cast<std::uint8_t>(r + px[0] * (255 - a) / 255);
            px[1] = static_cast<std::uint8_t>(g + px[1] * (255 - a) / 255);
            px[2] = static_cast<std::uint8_t>(b + px[2] * (255 - a) / 255);
            px[3] = 255;
        }
    }
}

// Escapes text for a single-quoted JavaScript string.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        // Working character by character keeps the added backslashes from being escaped again. A
        // raw line feed or carriage return would end the string literal early.
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\'': out += "\\'"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out + "'";
}

}  // namespace

WebKitHost::WebKitHost() : registry_(std::make_shared<Registry>()) {}

WebKitHost::~WebKitHost() {
    // Lets GTK finish what the last views left (unmapping, closing pages).
    for (int i = 0; i < kMaxDispatchesPerPump && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
}

std::unique_ptr<WebKitHost> WebKitHost::start(std::string& error) {
    // GTK would set the locale from the environment, and then a decimal comma would break
    // every number the game reads and writes.
    static bool started = false;
    // GTK accepts this call only before its initialisation, so a second start must skip it.
    if (!started) gtk_disable_setlocale();
    started = true;
    // Unlike gtk_init, this reports a missing display instead of ending the process, so the caller
    // gets an error text.
    if (!gtk_init_check(nullptr, nullptr)) {
        const char* display = std::getenv("DISPLAY");
        error = str("GTK cannot open the display \"", display ? display : "", "\"");
        return nullptr;
    }
    return std::unique_ptr<WebKitHost>(new WebKitHost());
}

void WebKitHost::pump() {
    if (window_) {
        WindowGeometry g;
        SDL_Window* handle = window_->handle();
        SDL_GetWindowPosition(handle, &g.x, &g.y);
        SDL_GetWindowSize(handle, &g.width, &g.height);
        int drawableWidth = 0, drawableHeight = 0;
        SDL_GL_GetDrawableSize(handle, &drawableWidth, &drawableHeight);
        // A window 1280 units wide with a drawable of 2560 pixels gives 0.5. A drawable width of
        // zero keeps the default instead of dividing by it.
        if (drawableWidth > 0) g.unitsPerPixel = static_cast<double>(g.width) / drawableWidth;
        // The popups do not follow the window by themselves.
        if (!(g == registry_->window)) {
            // The stored copy also serves views created later, which read it in their constructor.
            registry_->window = g;
            for (WebKitView* view : registry_->open) view->follow(g);
        }
    }
    // FALSE means that an iteration does not block, so the loop ends as soon as nothing is
    // pending. Coming after follow, it can already dispatch events that the moves caused.
    for (int i = 0; i < kMaxDispatchesPerPump && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
}

std::unique_ptr<WebView> WebKitHost::create(const std::string& name, WebView::Callbacks callbacks, bool transparent,
                                            const std::string& userAgent) {
    // The caller owns the view; the host keeps only the pointer in the registry.
    return std::make_unique<HostedView>(registry_,
                                        std::make_unique<WebKitView>(name, std::move(callbacks), transparent, userAgent));
}

std::vector<WebViewState> WebKitHost::openViews() const {
    std::vector<WebViewState> states;
    for (const WebKitView* view : registry_->open) states.push_back(view->state());
    return states;
}

WebKitView* WebKitHost::find(const std::string& name, std::string& error) const {
    const auto& open = registry_->open;
    // Searches from the newest, so an empty name gives the view opened last, and of several with
    // the same name the newest wins.
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (name.empty() || (*it)->state().name == name) return *it;
    error = name.empty() ? "there is no open web view" : "there is no open web view named \"" + name + "\"";
    return nullptr;
}

std::string WebKitHost::post(const std::string& name, const std::string& text) {
    std::string error;
    WebKitView* view = find(name, error);
    if (!view) return error;
    // The text it's is sent as Kestrel.call('it\'s'). The empty result says only that the script
    // was handed to the view, not that the page has run it.
    view->evaluateJS("Kestrel.call(" + quoted(text) + ")");
    return {};
}

std::string WebKitHost::finishLoading(const std::string&) {
    // A non-empty text reports failure, as it does in post.
    return "only a headless run plays the page's side; a real page finishes loading by itself";
}

std::string WebKitHost::failLoading(const std::string&, const std::string&) {
    return "only a headless run plays the page's side; a real page fails by itself";
}

bool WebKitHost::loading() const {
    return std::any_of(registry_->open.begin(), registry_->open.end(), [](const WebKitView* v) { return v->loading(); });
}

bool WebKitHost::anyVisible() const {
    return std::any_of(registry_->open.begin(), registry_->open.end(),
                       [](const WebKitView* v) { return v->state().visible; });
}

int WebKitHost::drawOnto(Image& frame) {
    int drawn = 0;
    const std::vector<WebKitView*> views = registry_->open;  // a callback may close some meanwhile
    for (WebKitView* view : views) {
        // Compares pointers without following them, so it also works for a view that has been
        // destroyed. It has to be asked before state().
        auto still = [&] { return std::find(registry_->open.begin(), registry_->open.end(), view) != registry_->open.end(); };
        if (!still() || !view->state().visible) continue;
        // A copy, because the view may be closed during the wait below; after that only this copy
        // is used.
        const WebViewState s = view->state();
        // On the heap because the callback can arrive after this loop has given up on it.
        auto* snapshot = new Snapshot;
        webkit_web_view_get_snapshot(view->page(), WEBKIT_SNAPSHOT_REGION_VISIBLE,
                                     view->transparent() ? WEBKIT_SNAPSHOT_OPTIONS_TRANSPARENT_BACKGROUND
                                                         : WEBKIT_SNAPSHOT_OPTIONS_NONE,
                                     view->cancellable(), &onSnapshot, snapshot);
        auto giveUp = std::chrono::steady_clock::now() + kSnapshotWait;
        // The callback runs only when the context is iterated, so waiting means dispatching here,
        // with a short sleep whenever nothing is pending.
        while (!snapshot->done && std::chrono::steady_clock::now() < giveUp)
            if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!snapshot->done) {
            Log::warning(str("webview ", s.name, ": the page gave no snapshot in time; the screenshot leaves it out"));
            // From here on the record belongs to the callback. None can slip in between the test
            // and this line, since callbacks arrive through iterations on this thread.
            snapshot->abandoned = true;
            continue;
        }
        if (snapshot->surface) {
            // blend reads the pixels directly, which only an image surface allows; another kind is
            // released without being counted.
            if (cairo_surface_get_type(snapshot->surface) == CAIRO_SURFACE_TYPE_IMAGE) {
                // The margins are taken off the frame: 1000 pixels less 100 left and 200 right
                // leave a page 700 wide, starting at 100.
                blend(snapshot->surface, frame, s.left, s.top, frame.width - s.left - s.right,
                      frame.height - s.top - s.bottom);
                ++drawn;
            }
            cairo_surface_destroy(snapshot->surface);
        }
        delete snapshot;
    }
    return drawn;
}

}  // namespace hoyo

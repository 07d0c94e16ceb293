#include "platform/render/Window.h"

#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include <GLES3/gl3.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include "platform/engine/Log.h"

namespace hoyo {
namespace {

[[noreturn]] void fail(const char* what) { throw std::runtime_error(std::string(what) + ": " + SDL_GetError()); }

void requestGles3() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // the ground mark that decals draw on
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// The size the X server gives the window, which is what GL draws into. Null off X11.
std::optional<std::pair<int, int>> x11Size(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return std::nullopt;
    if (attributes.width <= 0 || attributes.height <= 0) return std::nullopt;
    return std::make_pair(attributes.width, attributes.height);
}

}  // namespace

Window::Window() : Window(Settings{}) {}

Window::Window(const Settings& settings) {
    if (settings.width <= 0 || settings.height <= 0)
        throw std::runtime_error("window size must be positive, not " + std::to_string(settings.width) + "x" + std::to_string(settings.height));
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("cannot start SDL video");
    requestGles3();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                               settings.height, flags);
    if (!window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        fail("cannot open the window");
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        fail("cannot create a GL ES 3.0 context");
    }
    SDL_GL_MakeCurrent(window_, context_);
    vsync_ = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync_) SDL_GL_SetSwapInterval(0);
    if (settings.fullscreen) checkFullscreen();
    refreshScreen();
    const GLubyte* version = glGetString(GL_VERSION);
    Log::info(str("Window: ", screen_.width, "x", screen_.height, ", ", version ? reinterpret_cast<const char*>(version) : "unknown GL",
                  vsync_ ? ", vsync" : ", no vsync"));
}

Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::pollEvents() {
    refreshScreen();  // a size SDL reports no event for still reaches the next frame
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) quitRequested_ = true;
        if (event.type == SDL_WINDOWEVENT &&
            (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED))
            refreshScreen();
        // A handler may remove itself; walk a copy of the ids.
        std::vector<int> ids;
        for (const auto& h : handlers_) ids.push_back(h.first);
        for (int id : ids) {
            auto it = handlers_.find(id);
            if (it != handlers_.end()) it->second(event);
        }
    }
}

int Window::addEventHandler(std::function<void(const SDL_Event&)> handler) {
    int id = nextHandler_++;
    handlers_.emplace(id, std::move(handler));
    return id;
}

void Window::removeEventHandler(int id) { handlers_.erase(id); }

void Window::setFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::warning(str("Window: cannot change fullscreen: ", SDL_GetError()));
    else if (fullscreen)
        checkFullscreen();
    refreshScreen();
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

// Without a window manager nothing carries out a full-screen request, yet SDL takes the
// display's size as the window's: the game would draw for a size it does not have and
// crop the picture. The window then covers the display by itself, as a plain window at
// its origin; where even that is refused, the real size is kept (refreshScreen).
void Window::checkFullscreen() {
    std::optional<std::pair<int, int>> real = x11Size(window_);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (!real || *real == std::make_pair(w, h)) return;
    SDL_Rect display{0, 0, w, h};
    int index = SDL_GetWindowDisplayIndex(window_);
    if (index >= 0) SDL_GetDisplayBounds(index, &display);
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    SDL_PumpEvents();
    // The GL buffers take a new window size at a swap; an idle menu may not swap again.
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window_);
    real = x11Size(window_);
    Log::warning(str("Window: the display did not make the window full screen (no window manager?); it covers the "
                     "display as a plain window, ",
                     real ? real->first : display.w, "x", real ? real->second : display.h));
}

// The drawable as the display has it: the X server's size of the window where there is
// one (SDL's own can be stale or wrong), else SDL's drawable size.
void Window::refreshScreen() {
    int w = 0, h = 0;
    if (std::optional<std::pair<int, int>> real = x11Size(window_))
        std::tie(w, h) = *real;
    else
        SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w > 0 && h > 0) {
        screen_.width = w;
        screen_.height = h;
    }
}

}  // namespace hoyo

#include "platform/render/Window.h"

#include <stdexcept>
#include <vector>

#include <GLES3/gl3.h>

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
    refreshScreen();
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

void Window::refreshScreen() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w > 0 && h > 0) {
        screen_.width = w;
        screen_.height = h;
    }
}

}  // namespace hoyo

#pragma once

#include <functional>
#include <map>
#include <string>

#include <SDL2/SDL.h>

#include "platform/engine/Screen.h"

namespace hoyo {

// The game's window with its GL ES 3.0 context, made current on creation. It owns the SDL
// event pump and keeps its Screen at the drawable size the display really gives it (read
// again at every pollEvents); register screen() with the world. A full-screen request the
// display ignores (no window manager) falls back to a window covering the display.
class Window {
public:
    struct Settings {
        std::string title = "Hoyo";
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        bool vsync = true;
    };

    // Throws std::runtime_error with SDL's reason when the window or context can't be made.
    Window();
    explicit Window(const Settings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Reads every pending event and hands each to the handlers, in registration order.
    void pollEvents();
    // Returns an id for removeEventHandler.
    int addEventHandler(std::function<void(const SDL_Event&)> handler);
    void removeEventHandler(int id);
    // A quit event (window closed, SIGINT) has arrived.
    bool quitRequested() const { return quitRequested_; }

    // True when swap() waits for the display; otherwise the app should cap its own rate.
    bool vsyncActive() const { return vsync_; }
    void setFullscreen(bool fullscreen);
    Screen& screen() { return screen_; }
    void swap();
    SDL_Window* handle() const { return window_; }

private:
    void refreshScreen();
    void checkFullscreen();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    Screen screen_;
    std::map<int, std::function<void(const SDL_Event&)>> handlers_;
    int nextHandler_ = 1;
    bool quitRequested_ = false;
    bool vsync_ = false;
};

}  // namespace hoyo

#pragma once

#include <memory>

#include "platform/engine/Screen.h"

namespace hoyo {

class Audio;
class Canvas2D;
class Clipboard;
class UrlOpener;
class ClipLibrary;
class HttpClient;
class Input;
class PhysicsWorld;
class PointerDispatch;
class Renderer;
class ScriptedInput;
class SdlInput;
class Window;
class World;
namespace ui {
class UiSystem;
}

// The backends of one run, chosen by the app: a window with GL drawing, SDL input and
// sound, or the headless stand-ins. Registers each with the world as a system and as a
// service. The world must be destroyed before its platform.
class Platform {
public:
    struct Settings {
        bool headless = true;
        bool fullscreen = false;
        bool scripted = false;  // a script drives the pointer, also in a window
    };
    // Throws std::runtime_error when a window is asked for and cannot be opened.
    Platform(World& world, Input& input, const Settings& settings);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    bool headless() const { return !window_; }
    Window* window() const { return window_.get(); }
    Renderer* renderer() const { return renderer_.get(); }
    // After a frame: show it (a window) or just drop its 2D layer (headless).
    void present();

private:
    World& world_;
    Screen headlessScreen_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<SdlInput> sdlInput_;
    std::unique_ptr<ScriptedInput> scriptedInput_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Canvas2D> canvas_;
    std::unique_ptr<ui::UiSystem> ui_;
    std::unique_ptr<PointerDispatch> pointer_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<ClipLibrary> clips_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<Clipboard> clipboard_;
    std::unique_ptr<UrlOpener> urlOpener_;
};

}  // namespace hoyo

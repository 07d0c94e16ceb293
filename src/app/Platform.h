#pragma once

#include <filesystem>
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
class MainThreadQueue;
class PhysicsWorld;
class PointerDispatch;
class RecordingWebViewHost;
class Renderer;
class ScriptedInput;
class SdkAdOverlay;
class SdlInput;
class WebKitPages;
class Window;
class World;
namespace ui {
class UiSystem;
}

// The backends of one run, chosen by the app: a window with GL drawing, SDL input and
// sound and real web views, or the headless stand-ins. Registers each with the world as a system and as a
// service. The world must be destroyed before its platform.
class Platform {
public:
    struct Settings {
        bool headless = true;
        bool fullscreen = false;
        bool scripted = false;  // a script drives the pointer, also in a window
        int width = 1280;       // the window's size; headless, the fixed screen's
        int height = 720;
        std::filesystem::path programCache{};  // where a window keeps its linked programs; none when empty
    };
    // Throws std::runtime_error when a window is asked for and cannot be opened.
    Platform(World& world, Input& input, const Settings& settings);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    bool headless() const { return !window_; }
    Window* window() const { return window_.get(); }
    Renderer* renderer() const { return renderer_.get(); }
    // After a frame, in the app's one end-of-frame step: show it and let the web views
    // catch up (a window), then drop its 2D layer, which this platform owns.
    void present();
    // Writes the last drawn frame as a PNG, with the visible web views drawn over it (they
    // are windows of their own, outside the GL picture). False and an error line when it
    // cannot; a headless run has no pictures.
    bool saveScreenshot(const std::filesystem::path& png);

private:
    World& world_;
    Screen headlessScreen_;
    // Real pages in a window run; recorded ones headless or when GTK cannot start.
    std::unique_ptr<WebKitPages> webkit_;
    std::unique_ptr<RecordingWebViewHost> recordedViews_;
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
    std::unique_ptr<MainThreadQueue> mainThread_;
    std::unique_ptr<SdkAdOverlay> sdkAds_;
    std::unique_ptr<Clipboard> clipboard_;
    std::unique_ptr<UrlOpener> urlOpener_;
};

}  // namespace hoyo

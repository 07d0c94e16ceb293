#include "app/Platform.h"

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/SdlMixerAudio.h"
#include "platform/audio/SilentAudio.h"
#include "platform/device/Clipboard.h"
#include "platform/device/RecordingUrlOpener.h"
#include "platform/device/UrlOpener.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/World.h"
#include "platform/input/PointerDispatch.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlInput.h"
#include "platform/net/HttpClient.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/sdk/SdkAdOverlay.h"
#include "platform/ui/UiSystem.h"
#include "platform/webview/RecordingWebViewHost.h"
#include "platform/webview/WebKitPages.h"

namespace hoyo {

Platform::Platform(World& world, Input& input, const Settings& settings) : world_(world) {
    clips_ = std::make_unique<ClipLibrary>(ClipLibrary::synthesised(!settings.headless));
    world.setService<ClipLibrary>(clips_.get());
    if (!settings.headless) {
        // WebKit and GTK are loaded with the first page, not before the first frame.
        webkit_ = std::make_unique<WebKitPages>();
        world.setService<WebViewHost>(webkit_.get());
        world.setService<WebViewDriver>(webkit_.get());
    } else {
        recordedViews_ = std::make_unique<RecordingWebViewHost>();
        world.setService<WebViewHost>(recordedViews_.get());
        world.setService<WebViewDriver>(recordedViews_.get());
    }
    if (!settings.headless) {
        Window::Settings ws;
        ws.fullscreen = settings.fullscreen;
        ws.width = settings.width;
        ws.height = settings.height;
        window_ = std::make_unique<Window>(ws);
        if (webkit_) webkit_->follow(window_.get());
        // A 1024 shadow map keeps the soft shadows at a quarter of the cost of 2048 on a
        // software renderer; the play view does not need more.
        renderer_ = std::make_unique<Renderer>(1024, settings.programCache);
        sdlInput_ = std::make_unique<SdlInput>(input, *window_);
        world.setService<Screen>(&window_->screen());
        // The device is probed on a worker; the frames pick it up when the probe ends.
        auto mixer = std::make_unique<SdlMixerAudio>(world.time());
        // The music loop is the longest to make: it is made once the probe has found a
        // device, while the first scenes run; without one the clips are made silent.
        clips_->heardIf(mixer->deviceOpens());
        clips_->prefetch("music");
        world.addSystem(*mixer);
        audio_ = std::move(mixer);
    } else {
        headlessScreen_ = Screen{settings.width, settings.height};
        world.setService<Screen>(&headlessScreen_);
        audio_ = std::make_unique<SilentAudio>(world.time());
    }
    if (settings.headless || settings.scripted) {
        scriptedInput_ = std::make_unique<ScriptedInput>(input);
        world.setService<ScriptedInput>(scriptedInput_.get());
    }
    world.setService<Audio>(audio_.get());

    // The systems run in the order they are added, in every phase of a frame:
    //  - at its start, the sound (a window run's, added above) takes the device once its probe
    //    has ended; the URL opener reaps finished browsers; the HTTP client hands out the
    //    replies that arrived; the SDK stand-ins' callbacks run (their handlers may start
    //    transfers that the next frame polls); then the SDK test videos advance and give
    //    their rewards;
    //  - in the fixed steps, physics (after the components' fixed updates);
    //  - in the input phase, pointer dispatch, so updates see this frame's presses;
    //  - in the draw phase, the UI fills the 2D layer (the SDK test ads are UI objects on
    //    the topmost canvas), then the renderer, added last so that layer is whole, draws
    //    the 3D scene and the layer over it.

    // Headless runs record the addresses they would open instead of starting a browser.
    if (settings.headless)
        urlOpener_ = std::make_unique<RecordingUrlOpener>();
    else
        urlOpener_ = std::make_unique<UrlOpener>();
    world.setService<UrlOpener>(urlOpener_.get());
    world.addSystem(*urlOpener_);
    clipboard_ = std::make_unique<Clipboard>();
    world.setService<Clipboard>(clipboard_.get());

    http_ = std::make_unique<HttpClient>();
    world.setService<HttpClient>(http_.get());
    world.addSystem(*http_);

    // The SDK stand-ins call back on threads of their own; their handlers run here, at the
    // start of the next frame.
    mainThread_ = std::make_unique<MainThreadQueue>();
    world.setService<MainThreadQueue>(mainThread_.get());
    world.addSystem(*mainThread_);

    pointer_ = std::make_unique<PointerDispatch>();
    world.addSystem(*pointer_);

    physics_ = std::make_unique<PhysicsWorld>();
    world.setService<PhysicsWorld>(physics_.get());
    world.addSystem(*physics_);

    canvas_ = std::make_unique<Canvas2D>();
    world.setService<Canvas2D>(canvas_.get());
    ui_ = std::make_unique<ui::UiSystem>(world);
    world.setService<ui::UiSystem>(ui_.get());
    world.addSystem(*ui_);
    // The SDK stand-ins' test ads; drawn over the game in a window run.
    sdkAds_ = std::make_unique<SdkAdOverlay>(world);
    world.setService<SdkAdOverlay>(sdkAds_.get());
    world.addSystem(*sdkAds_);
    if (renderer_) world.addSystem(*renderer_);
}

// The world goes first (its objects leave the physics as they are destroyed); the app
// makes sure of that order.
Platform::~Platform() = default;

void Platform::present() {
    if (window_) {
        if (!renderer_ || renderer_->drewLastFrame()) window_->swap();
        // GTK runs here on the main thread, never on one of its own, so the pages' callbacks
        // come between frames; SDL's events of the frame were read before it.
        if (webkit_) webkit_->pump();
    }
    // The 2D layer is filled anew by every frame's draw phase, in a window and headless.
    canvas_->clear();
}

bool Platform::saveScreenshot(const std::filesystem::path& png) {
    if (!renderer_) {
        Log::error(str("screenshot: this run has no window; nothing to save to ", png.string()));
        return false;
    }
    if (!webkit_ || !webkit_->anyVisible()) return renderer_->saveScreenshot(png);
    Image shot = renderer_->capture();
    if (shot.width <= 0) return renderer_->saveScreenshot(png);  // says that nothing was drawn yet
    int pages = webkit_->drawOnto(shot);
    std::string error;
    if (!ImageFile::savePng(png, shot, error)) {
        Log::error(str("Renderer: cannot save the screenshot ", png.string(), ": ", error));
        return false;
    }
    Log::info(str("Renderer: screenshot saved to ", png.string(), " (", pages, " web page(s) drawn over the game)"));
    return true;
}

}  // namespace hoyo

#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "ads/ControladorIncentivado.h"
#include "ads/PubliController.h"
#include "ads/networks/InAdmobController.h"
#include "ads/networks/InKestrelAdsController.h"
#include "ads/networks/InNuestraController.h"
#include "analytics/InAnaliticaController.h"
#include "app/Platform.h"
#include "consent/InGDPRPopup.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SilentAudio.h"
#include "platform/device/AppConfig.h"
#include "platform/device/Clipboard.h"
#include "platform/device/DeviceBridge.h"
#include "platform/device/RecordingUrlOpener.h"
#include "platform/device/UrlOpener.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"
#include "platform/render/Canvas2D.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/SceneRegistry.h"
#include "shell/MoreAppsIOSController.h"
#include "shell/ShellLookup.h"
#include "shell/SonidoFondoSiempre.h"
#include "shell/dialogs/DialogController.h"

namespace hoyo::test {

// Headless audio that also counts how often each clip was started.
class CountingAudio : public SilentAudio {
public:
    using SilentAudio::SilentAudio;
    Voice play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override {
        if (clip) ++starts[clip->name()];
        return SilentAudio::play(std::move(clip), volume, loop);
    }
    std::map<std::string, int> starts;
};

// The game's scenes in a headless world with the app's backends and settings: the
// shipped defaults (no environment, an ad server on a closed loopback port), a settings
// store in a file of its own, and the device's system language chosen by the test.
class ShellTest : public ::testing::Test {
protected:
    explicit ShellTest(std::string systemLanguage = "English") {
        static std::atomic<int> counter{0};
        folder_ = std::filesystem::temp_directory_path() /
                  ("hoyo-shell-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(folder_);
        resetClassState();
        AnalyticsService::configure(SdkProfile{});
        SocialSdk::configure(SdkProfile{});
        SocialSdk::init();

        prefs = std::make_unique<Prefs>(prefsFile());
        config = std::make_unique<AppConfig>(AppConfig::Sources{
            std::filesystem::path(HOYO_SOURCE_DIR) / "assets" / "config" / "hoyo.json", folder_,
            [](const std::string&) { return std::optional<std::string>(); }, {{"adServer", "http://127.0.0.1:9/"}}});
        device = std::make_unique<DeviceBridge>(DeviceBridge::Settings{folder_, "en_US", systemLanguage},
                                                [](const std::string&) { return std::optional<std::string>(); });
        world = std::make_unique<World>(WallClock::Mode::Manual);
        world->setPrefs(prefs.get());
        world->setService<AppConfig>(config.get());
        world->setService<DeviceBridge>(device.get());
        platform = std::make_unique<Platform>(*world, input, Platform::Settings{true, false});
        audio = std::make_unique<CountingAudio>(world->time());
        world->setService<Audio>(audio.get());
        registerScenes(*world, std::filesystem::path(HOYO_SOURCE_DIR) / "assets");
    }
    ~ShellTest() override {
        world.reset();
        platform.reset();
        AnalyticsService::joinChecks();
        resetClassState();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    static void resetClassState() {
        PubliController::resetClassState();  // the whole ads layer
        InGDPRPopup::resetClassState();
        InAnaliticaController::resetClassState();
        SonidoFondoSiempre::instance = nullptr;
        DialogController::instance = nullptr;
        MoreAppsIOSController::listaBotonesMoreapps.clear();
    }

    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            world->frame(1.0 / 60.0);
            platform->present();
            input.clearFrameState();
        }
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    // Loads the scene as a scene change does and runs its first frame.
    void open(const std::string& scene) {
        world->loadSceneNow(scene);
        frames();
    }

    // The whole start-up: the first scene, then the main menu it hands over to.
    void startApp() {
        open("Menu");
        frames();
    }
    // The title and body of the dialog in front; empty without one.
    std::pair<std::string, std::string> currentDialog() const {
        DialogController* dialogs = DialogController::instance.get();
        Dialog* d = dialogs ? dialogs->current.get() : nullptr;
        if (!d) return {};
        return {d->title->getComponent<ui::Text>()->text, d->message->getComponent<ui::Text>()->text};
    }

    GameObject* find(const std::string& name) const { return ShellLookup::findActive(*world, name); }
    // The object by name, active or not, anywhere in the tree.
    GameObject* findAny(const std::string& name) const {
        for (GameObject* root : world->roots())
            if (GameObject* o = findBelow(*root, name)) return o;
        return nullptr;
    }
    bool active(const std::string& name) const {
        GameObject* o = findAny(name);
        return o && o->activeInHierarchy();
    }
    // Presses the named button as the input layer does; false when it took no click.
    bool click(const std::string& name) {
        GameObject* o = find(name);
        auto* b = o ? o->getComponent<ui::Button>() : nullptr;
        if (!b) {
            ADD_FAILURE() << "no active button \"" << name << "\"";
            return false;
        }
        bool took = b->click();
        frames();
        return took;
    }
    const std::vector<std::string>& openedUrls() const {
        return static_cast<RecordingUrlOpener*>(world->service<UrlOpener>())->opened();
    }
    std::string clipboardText() const { return world->service<Clipboard>()->text(); }
    std::filesystem::path prefsFile() const { return folder_ / "prefs.sqlite3"; }

    Input input;
    std::unique_ptr<Prefs> prefs;
    std::unique_ptr<AppConfig> config;
    std::unique_ptr<DeviceBridge> device;
    std::unique_ptr<CountingAudio> audio;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<World> world;

private:
    static GameObject* findBelow(GameObject& o, const std::string& name) {
        if (o.name() == name && !o.pendingDestroy()) return &o;
        for (GameObject* c : o.children())
            if (GameObject* f = findBelow(*c, name)) return f;
        return nullptr;
    }
    std::filesystem::path folder_;
};

}  // namespace hoyo::test

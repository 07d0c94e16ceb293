#pragma once

#include <string>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace hoyo {

class AppConfig;
class AudioSource;

// The main menu "Splash": play, the settings panel, share, rate, the privacy policy, the
// publisher's other apps and the ad settings. Every handler plays the click first.
class splashController : public Component {
public:
    Ref<GameObject> panelSettings;
    Ref<GameObject> panelSplash;
    Ref<AudioSource> click;

    // Settings, given by the scene builder from the app configuration.
    std::string idPaquete = "com.hoyogames.hoyo";
    std::string hostTienda = "https://play.google.com/";
    std::string paginaPoliticas;

    // store.androidPackage, store.webHost and policy.publisher.
    void aplicarAjustes(const AppConfig& config);

    void OnClick(int index);
    void OpenCloseSettingsPanel();
    void shareApp();
    void OkAction() {}
    void AdSettings();
    void RateUs();
    void policy();
    void moreapps();

private:
    void sonarClick();
    // The link-copied notice in the device's language: title and body.
    std::pair<std::string, std::string> textosLinkCopiado() const;
    // The notice replaces any dialog that is open.
    void mostrarDialogoLinkCopiado();
    // The house-ads page viewer and the consent popup register themselves when their
    // modules start; until then these say so and do nothing else.
    void mostrarPaginaPoliticas(const std::string& url);
    void mostrarPopupConsentimiento();
};

}  // namespace hoyo

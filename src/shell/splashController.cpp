/*
 * Handles the main menu's buttons by passing each press on to scenes, clipboard, store links, ads
 * or consent. The store and policy strings come from aplicarAjustes, which has to run before a
 * press for the configured values to be used. Sharing takes the longest path: build the link, copy
 * it, then show a notice.
 */
#include "shell/splashController.h"

#include "ads/PubliController.h"
#include "ads/networks/InNuestraController.h"
#include "consent/InGDPRPopup.h"
#include "game/GameNames.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/AppConfig.h"
#include "platform/device/Clipboard.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/i18n/Translations.h"
#include "shell/StoreLinks.h"
#include "shell/dialogs/DialogController.h"

namespace hoyo {

void splashController::aplicarAjustes(const AppConfig& config) {
    idPaquete = config.string("store.androidPackage");
    hostTienda = config.string("store.webHost");
    paginaPoliticas = config.string("policy.publisher");
}

void splashController::sonarClick() {
    if (click) click->play();
}

// The index is ignored: whatever the button passes, the levels scene is loaded.
void splashController::OnClick(int) {
    sonarClick();
    world().scenes().load(names::kSceneLevels);
}

void splashController::OpenCloseSettingsPanel() {
    sonarClick();
    // abrir is the new state of the settings panel and the splash panel gets its opposite. With
    // settings open, abrir is false, so settings closes and splash returns; when both panels are
    // set, one press leaves exactly one active.
    bool abrir = !(panelSettings && panelSettings->activeSelf());
    if (panelSettings) panelSettings->setActive(abrir);
    if (panelSplash) panelSplash->setActive(!abrir);
}

void splashController::shareApp() {
    sonarClick();
    std::string link = StoreLinks::shareLink(hostTienda, idPaquete);
    // An empty link ends the press here, with the clipboard untouched and no notice shown.
    if (link.empty()) return;
    Clipboard* clipboard = world().service<Clipboard>();
    if (!clipboard) {
        Log::error("splashController: there is no clipboard in this run; the store link is not copied");
        return;
    }
    clipboard->setText(link);
    mostrarDialogoLinkCopiado();
}

std::pair<std::string, std::string> splashController::textosLinkCopiado() const {
    return {tr(world(), "Link Copied"), tr(world(), "Link copied to clipboard.")};
}

void splashController::mostrarDialogoLinkCopiado() {
    auto [titulo, texto] = textosLinkCopiado();
    DialogController* dialogos = DialogController::instance.get();
    if (!dialogos) {
        Log::error(str("splashController: there is no dialog controller; the notice \"", titulo, "\" is not shown"));
        return;
    }
    // The dialog controller is kept across scene loads, so the notice's callback can outlive this
    // menu. It therefore captures a Ref and tests it before the call, where a raw this could
    // dangle.
    Ref<splashController> self(this);
    dialogos->ShowOkDialog(titulo, texto, [self] {
        if (self) self->OkAction();
    }, DialogShow::REPLACE_CURRENT);
}

void splashController::RateUs() {
    sonarClick();
    StoreLinks::open(world(), StoreLinks::marketLink(idPaquete));
}

void splashController::policy() {
    sonarClick();
    mostrarPaginaPoliticas(paginaPoliticas);
}

void splashController::mostrarPaginaPoliticas(const std::string& url) {
    if (InNuestraController* red = InNuestraController::esta.get()) {
        red->mostrarURL(url);
        return;
    }
    Log::warning(str("splashController: the house-ads controller is not registered; the privacy page ", url,
                     " is not shown"));
}

void splashController::moreapps() {
    sonarClick();
    PubliController::cargarInter(1);
}

void splashController::AdSettings() {
    sonarClick();
    mostrarPopupConsentimiento();
}

void splashController::mostrarPopupConsentimiento() {
    InGDPRPopup* popup = InGDPRPopup::esta.get();
    if (!popup) {
        Log::warning("splashController: the consent popup is not registered; the ad settings are not shown");
        return;
    }
    popup->mostrarPopupGDPR();
}

}  // namespace hoyo

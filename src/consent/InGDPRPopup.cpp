/*
 * Prepares the consent popup, shows it where an answer is needed and stores that answer. awake
 * hands inicializarPopup to PubliController as a static callback and start publishes the instance
 * through esta, so the callback has to run after start or it returns at once. The preparation
 * binds one link button per network controller, then shows the panel if no answer is stored and
 * the country passes the EU test. Accepting and rejecting both end in guardarRespuesta, which
 * flushes the answer and hides the panel.
 */
#include "consent/InGDPRPopup.h"

#include <algorithm>
#include <cctype>

#include "ads/InControladorRedParent.h"
#include "ads/PubliController.h"
#include "ads/networks/InNuestraController.h"
#include "analytics/InAnaliticaController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"
#include "platform/i18n/Translations.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace hoyo {
namespace {

std::string upperAscii(std::string s) {
    // Taken as unsigned char because std::toupper is undefined for negative values, which bytes
    // outside ASCII can be in a plain char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

void setLabel(GameObject* holder, const std::string& value) {
    if (!holder) return;
    if (auto* t = holder->getComponentInChildren<ui::Text>()) t->text = value;
}

}  // namespace

Ref<InGDPRPopup> InGDPRPopup::esta;

void InGDPRPopup::resetClassState() { esta = nullptr; }

void InGDPRPopup::awake() { PubliController::inicializarPopupGDPR = &InGDPRPopup::inicializarPopup; }

// Kept across scene loads: the main menu's ad-settings button opens it in another scene.
void InGDPRPopup::start() {
    esta = this;
    world().dontDestroyOnLoad(gameObject());
}

GameObject* InGDPRPopup::panel() const { return gameObject().child(0); }

bool InGDPRPopup::isShown() const {
    GameObject* p = panel();
    return p && p->activeInHierarchy();
}

bool InGDPRPopup::isEurope(const std::string& pais) {
    return paisesUE.find(upperAscii(pais)) != std::string_view::npos;
}

bool InGDPRPopup::isEurope() { return isEurope(InAnaliticaController::pais); }

void InGDPRPopup::inicializarPopup() {
    InGDPRPopup* popup = esta.get();
    if (!popup) return;

    // Without a mediation the list is empty: no link is bound and the stored answer is checked
    // straight away.
    const auto& controladores = PubliController::publiController ? PubliController::publiController->controladoresRedes
                                                                 : std::vector<Ref<GameObject>>{};
    GameObject* links = popup->contenedorLinks.get();
    // Controller i belongs to link button i. If either is missing the whole preparation ends
    // before the popup can be shown, so consent is not asked for here over an incomplete list.
    for (std::size_t i = 0; i < controladores.size(); ++i) {
        GameObject* objeto = controladores[i].get();
        InControladorRedParent* cr = objeto ? objeto->getComponent<InControladorRedParent>() : nullptr;
        if (!cr) {
            Log::error(str("InGDPRPopup: the network controller object ", i,
                           " carries no network controller; the consent popup is left unprepared"));
            return;
        }
        GameObject* boton = links ? links->child(static_cast<int>(i)) : nullptr;
        if (!boton) {
            Log::error(str("InGDPRPopup: there is no policy link button ", i, " for \"", cr->nombrePublico,
                           "\"; the consent popup is left unprepared"));
            return;
        }
        boton->setActive(true);
        if (GameObject* etiqueta = boton->child(0))
            if (auto* t = etiqueta->getComponent<ui::Text>())
                t->text = tr(popup->world(), kEtiquetaLink, {cr->nombrePublico});
        if (auto* b = boton->getComponent<ui::Button>()) {
            // The listener outlives this call, so it looks up the popup and checks the controller
            // again at the click, and does nothing when one of them is gone.
            Ref<InControladorRedParent> red(cr);
            b->onClick.addListener([red] {
                if (InGDPRPopup* p = esta.get(); p && red) p->clickPoliticas(*red);
            });
        }
    }

    // A missing key reads as 0, the same as no answer. A stored 1 or 2 ends the preparation here,
    // so the question is not raised again.
    if (popup->world().prefs().getInt(kClave, kSinRespuesta) != kSinRespuesta) return;
    if (isEurope()) popup->mostrarPopupGDPR();
    // Even when the popup stays hidden: the menu may open it later in this run.
    if (upperAscii(InAnaliticaController::Get2LetterISOCodeFromSystemLanguage()) == "ES") popup->ponerTextosEspanol();
}

void InGDPRPopup::ponerTextosEspanol() {
    setLabel(titulo.get(), kTituloES);
    setLabel(texto_general.get(), kTextoGeneralES);
    setLabel(pregunta.get(), kPreguntaES);
    setLabel(aceptar.get(), kAceptarES);
    setLabel(rechazar.get(), kRechazarES);
}

void InGDPRPopup::mostrarPopupGDPR() {
    // Only the panel is switched, not the object that carries this component, so the popup can be
    // opened again later.
    if (GameObject* p = panel()) p->setActive(true);
}

void InGDPRPopup::clickAceptar() { guardarRespuesta(kAceptado); }

void InGDPRPopup::clickRechazar() { guardarRespuesta(kRechazado); }

// Written at once: the answer decides every later ad request, even after a crash.
void InGDPRPopup::guardarRespuesta(int valor) {
    Prefs& prefs = world().prefs();
    prefs.setInt(kClave, valor);
    prefs.flush();
    if (GameObject* p = panel()) p->setActive(false);
}

void InGDPRPopup::clickPoliticas(InControladorRedParent& cr) {
    InNuestraController* red = InNuestraController::esta.get();
    if (!red) {
        Log::warning(str("InGDPRPopup: the house-ads page viewer is not registered; \"", cr.linkPoliticas,
                         "\" is not shown"));
        return;
    }
    red->mostrarURL(cr.linkPoliticas);
}

}  // namespace hoyo

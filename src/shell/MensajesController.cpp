/*
 * Finds the highest active marker at start, instantiates the message template, sets its label by
 * language and leaves a coroutine to destroy the copy. The markers are looked at only in start, so
 * one switched on later brings no message. With no active marker nothing is shown.
 */
#include "shell/MensajesController.h"

#include <algorithm>
#include <array>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/ui/Text.h"
#include "shell/ShellLookup.h"
#include "shell/SystemLanguage.h"

namespace hoyo {
namespace {

struct Textos {
    const char* espanol;
    const char* otros;
};

// The index is the milestone k, so the order here must match that of activadores.
const std::array<Textos, 8> kMensajes{{
    {"", "You're doing well!"},
    {"¡Sigue así!", "Keep it up!"},
    {"¡Guau! ¿Eres profesional?", "WOW! Are you professional?"},
    {"¡Estás a mitad de camino!", "You're halfway there!"},
    {"¡Eso ha sido increible!", "That was amazing!"},
    {"¡Casi has terminado!", "You have done great!"},
    {"¡Casi has terminado!", "You are almost done!"},
    {"¡¡¡ENHORABUENA!!!", "CONGRATULATIONS!!!"},
}};

}  // namespace

std::string MensajesController::mensaje(int k, bool espanol) {
    if (k < 0 || k >= static_cast<int>(kMensajes.size())) return {};
    const Textos& t = kMensajes[static_cast<std::size_t>(k)];
    return espanol ? t.espanol : t.otros;
}

void MensajesController::start() {
    int k = hitoMasAlto();
    if (k < 0) return;
    mostrarMensaje(k);
    // Does not depend on the message: the popup opens even when the template could not be
    // instantiated.
    if (k == 7 && popUpApps) popUpApps->setActive(true);
}

int MensajesController::hitoMasAlto() const {
    // Starts at the last marker present, at most 7: five markers start at 4, and an empty list
    // starts at -1 and skips the loop. The size is cast to int before the subtraction, as an
    // unsigned 0 - 1 would wrap.
    for (int k = std::min<int>(7, static_cast<int>(activadores.size()) - 1); k >= 0; --k) {
        const Ref<GameObject>& marcador = activadores[static_cast<std::size_t>(k)];
        // Only the marker's own flag counts, so it is still found under an inactive parent.
        if (marcador && marcador->activeSelf()) return k;
    }
    return -1;
}

void MensajesController::mostrarMensaje(int k) {
    GameObject* copia = world().instantiate(mensajeAnimo);
    if (!copia) return;
    if (GameObject* panel = world().findWithTag("panelMensajes"))
        copia->setParent(panel, false);
    else
        Log::warning("MensajesController: no object is tagged \"panelMensajes\"; the message shows on its own");
    bool espanol = SystemLanguage::isSpanish(world());
    if (ui::Text* label = ShellLookup::firstText(*copia); label && !(k == 0 && espanol))
        label->text = mensaje(k, espanol);
    startCoroutine(destruirTras(Ref<GameObject>(copia), kSegundosMensaje));
}

Routine MensajesController::destruirTras(Ref<GameObject> copia, double segundos) {
    co_await seconds(segundos);
    // The copy may be gone before the wait ends; the Ref is then empty and there is nothing to
    // destroy.
    if (copia) world().destroy(*copia);
}

}  // namespace hoyo

/*
 * Turns the saved progress into the look of the level buttons and takes the player's choice on to
 * the play scene. At awake the button list is sized and the rewarded video requested; start then
 * goes through the grid, finding each button by name, reading its keys in the prefs and switching
 * its children on or off. The prefs are the shared state: lock and star keys are created here when
 * absent, and "nivel" receives the chosen level. An exception while filling is logged and ends the
 * filling.
 */
#include "shell/LevelManager.h"

#include <array>
#include <stdexcept>

#include "ads/PubliController.h"
#include "game/GameNames.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/ShellLookup.h"

namespace hoyo {
namespace {

// Plain pointers into one button's children, used only while that button is being filled. Index k
// of either array belongs to star k + 1.
struct Hijos {
    GameObject *candado, *fondoEstrellas, *nivel;
    std::array<GameObject*, 3> star, starBloqued;
    GameObject* activador;
};

// Throws with the missing child's name: a broken template is a scene error.
GameObject& hijo(GameObject& boton, const std::string& nombre) {
    GameObject* o = boton.find(nombre);
    if (!o) throw std::runtime_error(str("the button \"", boton.name(), "\" has no child \"", nombre, "\""));
    return *o;
}

// Looks up all ten children first, so a missing one throws before any child is switched or any key
// is written.
Hijos hijosDe(GameObject& boton) {
    Hijos h{};
    h.candado = &hijo(boton, "Candado");
    h.fondoEstrellas = &hijo(boton, "FondoEstrellas");
    h.nivel = &hijo(boton, "Nivel");
    for (int k = 0; k < 3; ++k) {
        h.star[static_cast<std::size_t>(k)] = &hijo(boton, str("Star", k + 1));
        h.starBloqued[static_cast<std::size_t>(k)] = &hijo(boton, str("Star", k + 1, "Bloqued"));
    }
    h.activador = &hijo(boton, "Activador");
    return h;
}

// The first visit of the grid writes the lock keys; level 1 starts unlocked.
bool desbloqueado(Prefs& prefs, int t) {
    // Only a stored 1 means open. For a new level 3 this writes 0 to "LP_level-3",
    // "LP_level-3stars" and "estrellas3" and answers false; for a new level 1 the first key gets
    // 1.
    std::string llave = str("LP_level-", t);
    if (prefs.hasKey(llave)) return prefs.getInt(llave) == 1;
    prefs.setInt(llave, t == 1 ? 1 : 0);
    prefs.setInt(llave + "stars", 0);
    prefs.setInt(str("estrellas", t), 0);
    return t == 1;
}

// With s = 2, the star pictures 1 and 2 and the locked picture 3 are switched on. Nothing is
// switched off here, and an s outside 0 to 3 leaves all six as they are.
void mostrarEstrellas(const Hijos& h, int s) {
    if (s < 0 || s > 3) return;
    for (int k = 1; k <= 3; ++k) {
        std::size_t i = static_cast<std::size_t>(k - 1);
        (s >= k ? h.star[i] : h.starBloqued[i])->setActive(true);
    }
}

}  // namespace

void LevelManager::awake() {
    // Sized before the filling, which writes by index; an entry not yet reached reads as null
    // through botonDe.
    boton.assign(kLevels, nullptr);
    pedirIncentivado();
}

// The preload never stops the scene: whatever goes wrong is logged and ignored.
void LevelManager::pedirIncentivado() {
    try {
        // With no rewarded placements there is nothing to request, so a missing mediation object
        // is not reported as an error.
        if (PubliController::ubicacionesIncentivados.empty()) return;
        PubliController* mediacion = PubliController::publiController.get();
        if (!mediacion) throw std::runtime_error("there is no mediation object to ask for a rewarded video");
        mediacion->cargarIncentivado();
    } catch (const std::exception& ex) {
        Log::error(str("LevelManager: ", ex.what()));
    }
}

bool LevelManager::tieneActivador(int nivel) {
    // The marks lie an eighth of the sixty levels apart, rounded down: 7.5 gives 7, 15 stays, 22.5
    // gives 22.
    constexpr std::array<int, 8> hitos{7, 15, 22, 30, 37, 45, 52, 60};
    for (int h : hitos)
        if (h == nivel) return true;
    return false;
}

ui::Button* LevelManager::botonDe(int j) const {
    return j >= 0 && j < static_cast<int>(boton.size()) ? boton[static_cast<std::size_t>(j)].get() : nullptr;
}

void LevelManager::FillGridWorld1() {
    // Buttons before the failing one stay filled and usable; those after it keep their template
    // state.
    for (int j = 0; j < kLevels; ++j) {
        try {
            rellenarBoton(j);
        } catch (const std::exception& ex) {
            Log::error(str("LevelManager: the level grid stops at level ", j + 1, ": ", ex.what()));
            return;
        }
    }
}

void LevelManager::rellenarBoton(int j) {
    const int t = j + 1;
    // Object names count from 0 and levels from 1, so "Level (0)" is level 1. An inactive button
    // is not found and counts as missing.
    GameObject* objeto = ShellLookup::findActive(world(), nombreBoton(j));
    if (!objeto) throw std::runtime_error(str("there is no object \"", nombreBoton(j), "\""));
    auto* button = objeto->getComponent<ui::Button>();
    if (!button) throw std::runtime_error(str("\"", nombreBoton(j), "\" has no button"));
    GameObject* spacer = ShellLookup::findActive(world(), "Spacer");
    if (!spacer) throw std::runtime_error("there is no object \"Spacer\"");
    boton[static_cast<std::size_t>(j)] = button;
    // Last child of the grid, keeping its local layout: the buttons end up in level order.
    if (objeto->parent() == spacer) objeto->setParent(nullptr, false);
    objeto->setParent(spacer, false);

    Hijos h = hijosDe(*objeto);
    Prefs& prefs = world().prefs();
    bool abierto = desbloqueado(prefs, t);
    if (ui::Text* numero = ShellLookup::firstText(*objeto)) numero->text = std::to_string(t);

    // A locked level ends here with its number hidden and its padlock left alone. No listener is
    // added, so a click does not start it.
    if (!abierto) {
        h.nivel->setActive(false);
        return;
    }
    h.candado->setActive(false);
    h.fondoEstrellas->setActive(true);
    int s = prefs.getInt(str("estrellas", t), 0);
    Log::info(str("Estrellas nivel ", t, " ", s));
    mostrarEstrellas(h, s);
    if (tieneActivador(t)) h.activador->setActive(true);
    // The listener may outlive this component, so it holds a Ref and checks it rather than
    // capturing a bare this.
    Ref<LevelManager> self(this);
    button->onClick.addListener([self, t] {
        if (self) self->LoadLevel(t);
    });
}

void LevelManager::LoadLevel(int level) {
    world().scenes().load(names::kSceneJuego);
    world().prefs().setInt("nivel", level);
}

void LevelManager::Volver() {
    // The sound is optional; without it the menu still loads.
    if (click) click->play();
    world().scenes().load(names::kSceneSplash);
}

}  // namespace hoyo

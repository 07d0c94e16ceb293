/*
 * Copies a level's stored shot limit into tirosMax, which maximoTiros() returns.
 */
#include "game/EstrellasNiveles.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"

namespace hoyo {

void EstrellasNiveles::ActualizaObjetivos(int nivelActual) {
    Log::info(str("Se cargan las estrellas del nivel: ", nivelActual));
    // A level without a stored entry gives 0, replacing the initial 9.
    tirosMax = world().prefs().getInt("tiros1estrellas" + std::to_string(nivelActual), 0);
}

}  // namespace hoyo

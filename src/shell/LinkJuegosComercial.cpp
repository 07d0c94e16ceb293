/*
 * Opens the store page of one of the configured package ids, chosen by index; until the list is
 * filled, abrir only logs an error.
 */
#include "shell/LinkJuegosComercial.h"

#include "platform/device/AppConfig.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "shell/StoreLinks.h"

namespace hoyo {

void LinkJuegosComercial::aplicarAjustes(const AppConfig& config) { paquetes = config.stringList("store.otherApps"); }

void LinkJuegosComercial::abrir(std::size_t i) {
    // With two ids configured, index 2 is refused and the log names app 3.
    if (i >= paquetes.size()) {
        Log::error(str("LinkJuegosComercial: store.otherApps names ", paquetes.size(), " apps; there is no app ", i + 1));
        return;
    }
    StoreLinks::open(world(), StoreLinks::marketLink(paquetes[i]));
}

}  // namespace hoyo

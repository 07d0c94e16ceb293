#include "shell/MoreAppsIOSController.h"

#include <vector>

namespace hoyo {

std::vector<Ref<GameObject>> MoreAppsIOSController::listaBotonesMoreapps;

void MoreAppsIOSController::activarBotones() {
    for (const Ref<GameObject>& boton : listaBotonesMoreapps)
        if (boton) boton->setActive(true);
}

void MoreAppsIOSController::start() { listaBotonesMoreapps.emplace_back(&gameObject()); }

void MoreAppsIOSController::onDestroy() {
    // Entries of objects already gone are swept out on the way.
    GameObject* propio = &gameObject();
    std::erase_if(listaBotonesMoreapps, [propio](const Ref<GameObject>& r) { return !r || r.get() == propio; });
}

}  // namespace hoyo

/*
 * Switches off the listed buttons at start and, after the wait, switches on those in the list that
 * still exist.
 */
#include "shell/ActivarEnTiempo.h"

#include "platform/ui/Button.h"

namespace hoyo {

// The list has to be filled before this runs; a button added later is not switched off.
void ActivarEnTiempo::start() {
    hacerInteractuables(false);
    startCoroutine(activarTrasEspera());
}

void ActivarEnTiempo::hacerInteractuables(bool si) {
    for (const Ref<ui::Button>& b : botones)
        if (b) b->interactable = si;
}

Routine ActivarEnTiempo::activarTrasEspera() {
    co_await seconds(kEspera);
    hacerInteractuables(true);
}

}  // namespace hoyo

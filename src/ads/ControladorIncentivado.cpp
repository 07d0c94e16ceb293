/*
 * Counts the ready reports of rewarded videos and starts reloads. start() makes the component the
 * current tracker, keeps its object across scene loads and subscribes it to the mediation's loaded
 * event. A reload zeroes the count before it asks for the preload, so a report raised during that
 * request already belongs to the new round.
 */
#include "ads/ControladorIncentivado.h"

#include "ads/PubliController.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace hoyo {

Ref<ControladorIncentivado> ControladorIncentivado::_Instance;

void ControladorIncentivado::start() {
    // Set before the mediation is looked up, so the tracker becomes current even when it cannot
    // subscribe; no event then raises its count.
    _Instance = this;
    world().dontDestroyOnLoad(gameObject());
    Log::info("aaab: Coinscontroller-16: Agregando callbacks a PubliController... ");
    PubliController* pc = PubliController::publiController.get();
    if (!pc) {
        Log::error("aaab: ControladorIncentivado: there is no mediation object to subscribe to");
        return;
    }
    pc->add_OnIncentivadoCargado(PubliController::IncentivadoHandler::bind(this, &ControladorIncentivado::incentivadoCargado));
    suscritoEn_ = pc;
}

void ControladorIncentivado::onDestroy() {
    // Only reached when the world itself goes away or a test destroys the tracker; a handler
    // left behind would call into freed memory on the next ready report.
    if (PubliController* pc = suscritoEn_.get())
        pc->remove_OnIncentivadoCargado(
            PubliController::IncentivadoHandler::bind(this, &ControladorIncentivado::incentivadoCargado));
}

void ControladorIncentivado::incentivadoCargado(PubliController*, const IncentivadoEventArgs& args) {
    Log::info("aaab: Incentivado Cargado: " + args.Red);
    ++incentivados_cargados;
}

void ControladorIncentivado::recargarIncentivados() {
    // Without a tracker there is no count to reset, but the preload is still requested.
    if (ControladorIncentivado* tracker = _Instance.get()) tracker->incentivados_cargados = 0;
    if (PubliController* pc = PubliController::publiController.get())
        pc->cargarIncentivado();
    else
        Log::error("aaab: ControladorIncentivado: there is no mediation object to preload rewarded videos");
    Log::info("aaab: Recargando Incentivados");
}

}  // namespace hoyo

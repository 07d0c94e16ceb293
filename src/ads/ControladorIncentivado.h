#pragma once

#include "ads/IncentivadoEventArgs.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace hoyo {

class PubliController;

// Counts the rewarded videos that networks reported ready since the last reload; the
// offer dialog enables its accept button only while the count is above 0.
class ControladorIncentivado : public Component {
public:
    // The tracker that started last.
    static Ref<ControladorIncentivado> _Instance;

    int incentivados_cargados = 0;

    // Resets the count of the current tracker and asks every network to preload a video.
    static void recargarIncentivados();
    int getIncentivadosCargados() const { return incentivados_cargados; }
    void incentivadoCargado(PubliController* sender, const IncentivadoEventArgs& args);

    void start() override;
    void onDestroy() override;

private:
    Ref<PubliController> suscritoEn_;
};

}  // namespace hoyo

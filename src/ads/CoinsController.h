#pragma once

#include <string>

#include "ads/IncentivadoEventArgs.h"
#include "ads/InterstitialEventArgs.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace hoyo {

class PubliController;
namespace ui {
class Text;
}

// A coin counter with a reward button: the button shows up when a rewarded video is
// ready, and every earned reward adds one coin, kept in the settings store under "Coins".
// Its own object carries the coin label.
class CoinsController : public Component {
public:
    int coins = 0;
    Ref<GameObject> botonRecompensa;  // its first text element, on it or below, is its label

    void sumarMoneda();
    void activarBotonRecomensa(PubliController* sender, const IncentivadoEventArgs& args);
    void sumarMonedasPorRecompensa(PubliController* sender, const IncentivadoEventArgs& args);
    void interAbierto(PubliController* sender, const InterstitialEventArgs& args);
    void interCerrado(PubliController* sender, const InterstitialEventArgs& args);

    void start() override;
    // The counter can live in a scene that is unloaded while the mediation lives on, so it
    // drops its subscriptions when it goes.
    void onDestroy() override;

private:
    void mostrarMonedas();
    ui::Text* etiquetaBoton() const;

    Ref<PubliController> suscritoEn_;
};

}  // namespace hoyo

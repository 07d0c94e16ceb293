/*
 * Keeps a coin count in the settings store and drives it from the mediation's events. start()
 * reads the stored count and subscribes four handlers; a ready video shows the reward button, and
 * a reward restores its text, hides it, adds a coin, saves and redraws. The mediation subscribed
 * to is remembered, so that onDestroy() unsubscribes from that same object.
 */
#include "ads/CoinsController.h"

#include "ads/PubliController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"
#include "platform/ui/Text.h"

namespace hoyo {
namespace {

const char* const kClaveMonedas = "Coins";
const char* const kTextoBoton = "Mostrar Incentivado Admob (+1 Coin)";

}  // namespace

void CoinsController::start() {
    coins = world().prefs().getInt(kClaveMonedas, 0);
    mostrarMonedas();
    Log::info("aaa Coinscontroller-16: Agregando callbacks a PubliController... ");
    PubliController* pc = PubliController::publiController.get();
    if (!pc) {
        Log::error("aaa Coinscontroller: there is no mediation object to subscribe to");
        return;
    }
    pc->add_OnIncentivadoCargado(PubliController::IncentivadoHandler::bind(this, &CoinsController::activarBotonRecomensa));
    pc->add_DarRecompensaIncentivado(
        PubliController::IncentivadoHandler::bind(this, &CoinsController::sumarMonedasPorRecompensa));
    pc->add_OnInterstitialOpened(PubliController::InterstitialHandler::bind(this, &CoinsController::interAbierto));
    pc->add_OnInterstitialClosed(PubliController::InterstitialHandler::bind(this, &CoinsController::interCerrado));
    // Set only once the handlers are added, so an empty reference tells onDestroy() that there is
    // nothing to remove.
    suscritoEn_ = pc;
}

void CoinsController::onDestroy() {
    PubliController* pc = suscritoEn_.get();
    if (!pc) return;
    // Removal gets freshly bound handlers, so each pair of object and method has to match one
    // added in start(); a subscription added there needs its counterpart here.
    pc->remove_OnIncentivadoCargado(
        PubliController::IncentivadoHandler::bind(this, &CoinsController::activarBotonRecomensa));
    pc->remove_DarRecompensaIncentivado(
        PubliController::IncentivadoHandler::bind(this, &CoinsController::sumarMonedasPorRecompensa));
    pc->remove_OnInterstitialOpened(PubliController::InterstitialHandler::bind(this, &CoinsController::interAbierto));
    pc->remove_OnInterstitialClosed(PubliController::InterstitialHandler::bind(this, &CoinsController::interCerrado));
}

void CoinsController::activarBotonRecomensa(PubliController*, const IncentivadoEventArgs& args) {
    Log::info("aaa Coinscontroller-24: activarBotonRecompensa(): " + args.Red);
    if (!botonRecompensa) {
        Log::error("aaa Coinscontroller: the reward button is missing");
        return;
    }
    botonRecompensa->setActive(true);
    // The name is appended, so reports from networks A and B leave "A Lista! B Lista! " after the
    // earlier text, until a reward puts the plain text back.
    if (ui::Text* etiqueta = etiquetaBoton()) etiqueta->text += args.Red + " Lista! ";
}

void CoinsController::sumarMonedasPorRecompensa(PubliController*, const IncentivadoEventArgs& args) {
    Log::info("aaa Coinscontroller-33: sumarMonedasPorRecompensa(): " + args.Red);
    if (ui::Text* etiqueta = etiquetaBoton()) etiqueta->text = kTextoBoton;
    if (botonRecompensa) botonRecompensa->setActive(false);
    sumarMoneda();
}

void CoinsController::sumarMoneda() {
    // The new total is stored under the key that start() reads and flushed with each coin, not
    // left for a later save.
    ++coins;
    world().prefs().setInt(kClaveMonedas, coins);
    world().prefs().flush();
    mostrarMonedas();
}

void CoinsController::interAbierto(PubliController*, const InterstitialEventArgs& args) {
    Log::info("bbb: Inter abierto: " + args.Red);
}

void CoinsController::interCerrado(PubliController*, const InterstitialEventArgs& args) {
    Log::info("bbb: Inter cerrado: " + args.Red);
}

void CoinsController::mostrarMonedas() {
    if (auto* etiqueta = getComponent<ui::Text>())
        etiqueta->text = "Coins: " + std::to_string(coins);
    else
        Log::error("aaa Coinscontroller: the coin label is missing");
}

ui::Text* CoinsController::etiquetaBoton() const {
    ui::Text* etiqueta = botonRecompensa ? botonRecompensa->getComponentInChildren<ui::Text>() : nullptr;
    // A missing button and a button without a label end in the same log line and a null result,
    // which callers must test.
    if (!etiqueta) Log::error("aaa Coinscontroller: the reward button has no label");
    return etiqueta;
}

}  // namespace hoyo

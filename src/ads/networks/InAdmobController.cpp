/*
 * Serves the mediation's banner, interstitial and rewarded requests through one SDK object shared
 * by all instances. `inicializar` must come first: it stores the mediation, the main-thread queue
 * and the SDK that the later calls rely on, then has the first interstitial loaded. Each load
 * creates a fresh ad object, attaches a listener and sends the request. Listener events are posted
 * to the queue, and from there they are logged, raised on the mediation or turned into a next
 * step. A banner that fails to load, or a show request with nothing loaded, is handed back to the
 * mediation with its index so that the waterfall goes on.
 */
#include "ads/networks/InAdmobController.h"

#include <algorithm>

#include "ads/ControladorIncentivado.h"
#include "ads/PubliController.h"
#include "platform/device/AppConfig.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"
#include "platform/sdk/SdkAdOverlay.h"

namespace hoyo {

std::shared_ptr<AdMobSdk::Ad> InAdmobController::interstitial;
bool InAdmobController::inicializado = false;
int InAdmobController::ultimoIndiceBanner = 0;
std::shared_ptr<AdMobSdk> InAdmobController::sdk;

void InAdmobController::resetClassState() {
    interstitial.reset();
    inicializado = false;
    ultimoIndiceBanner = 0;
    sdk.reset();  // stops the SDK's thread
}

void InAdmobController::aplicarAjustes(const AppConfig& config) {
    AdmobAppID = config.string("admob.appId");
    AdmobBanner = config.string("admob.bannerId");
    AdmobInter = config.string("admob.interstitialId");
    AdmobIncentivado = config.string("admob.rewardedId");
    direccionPoliticas = config.string("policy.admob");
    std::vector<std::string> keys = config.keys();
    // The presence of the key decides, not its value, so a listed "sdkServer" wins over "adServer"
    // whatever it holds.
    bool propio = std::find(keys.begin(), keys.end(), "sdkServer") != keys.end();
    servidorSdk = config.string(propio ? "sdkServer" : "adServer");
}

// The policy address is copied here, so settings applied after this point no longer reach
// `linkPoliticas`.
void InAdmobController::awake() {
    red = kRed;
    nombrePublico = kNombrePublico;
    linkPoliticas = direccionPoliticas;
}

// The flag is class-wide, so just the first controller to start is kept across scene loads.
void InAdmobController::start() {
    if (!inicializado) world().dontDestroyOnLoad(gameObject());
    inicializado = true;
}

// Instances that merely reuse the SDK leave at once; otherwise destroying one of them would take
// the shared interstitial and SDK away from the rest.
void InAdmobController::onDestroy() {
    if (!duenyoSdk_) return;
    interstitial.reset();
    rewardedAd.reset();
    sdk.reset();
}

// The queue pointer is captured when the wrapper is made, so a wrapper built before `inicializar`
// does nothing. Whether the controller still exists is checked when the posted task runs, not when
// the event arrives, because it may be destroyed in between.
std::function<void()> InAdmobController::enPrincipal(std::function<void(InAdmobController&)> handler) {
    return [queue = principal_, self = Ref<InAdmobController>(this), handler = std::move(handler)] {
        if (!queue) return;
        queue->post([self, handler] {
            if (InAdmobController* c = self.get()) handler(*c);
        });
    };
}

AdMobSdk::AdRequest InAdmobController::peticion() const {
    AdMobSdk::AdRequest request;
    // The answer is read anew for each request, so a changed consent affects the next load and not
    // an ad already loaded.
    if (world().prefs().getInt(kClaveConsentimiento, 1) != 1) request.addExtra("npa", "1");
    return request;
}

void InAdmobController::inicializar(PubliController& publicontroller) {
    // Set before the queue check, because `mostrarBanner` needs it to pass the request on when
    // there is no SDK.
    iac = &publicontroller;
    principal_ = world().service<MainThreadQueue>();
    if (!principal_) {
        Log::error("InAdmobController: this run has no main-thread queue; the AdMob SDK is not started");
        return;
    }
    // A later instance reuses the running SDK: its own `servidorSdk` is not used, and it does not
    // become the owner that stops it.
    if (!sdk) {
        sdk = std::make_shared<AdMobSdk>(
            AdMobSdk::Settings{servidorSdk, world().service<SdkAdOverlay>(), principal_});
        duenyoSdk_ = true;
    }
    // The first interstitial is preloaded; banners and rewarded videos wait for the mediation.
    sdk->initialize(enPrincipal([](InAdmobController& c) { c.RequestInterstitial(); }));
}

void InAdmobController::mostrarBanner(int i) {
    ultimoIndiceBanner = i;
    if (!sdk) return iac->cargarSiguienteBanner(ultimoIndiceBanner);
    // Mended: the view before is destroyed first, or a second request before a hide would
    // leave a banner on screen for the rest of the run.
    if (bannerView) bannerView->destroy();
    bannerView = sdk->createBanner(AdmobBanner);
    AdMobSdk::Listener l;
    l.onLoaded = enPrincipal([](InAdmobController&) { Log::info("HandleAdLoaded event received"); });
    // `enPrincipal` takes handlers without arguments, so the same queue and lifetime checks are
    // written out here. The message is copied because the error reference need not outlive this
    // callback, while the task runs later.
    l.onFailedToLoad = [queue = principal_, self = Ref<InAdmobController>(this)](const AdMobSdk::LoadError& error) {
        if (!queue) return;
        queue->post([self, mensaje = error.message] {
            if (!self) return;
            Log::info("HandleAdFailedToLoad event received with message: " + mensaje);
            self->iac->cargarSiguienteBanner(ultimoIndiceBanner);
        });
    };
    l.onOpening = enPrincipal([](InAdmobController&) { Log::info("HandleAdOpened event received"); });
    l.onClosed = enPrincipal([](InAdmobController&) { Log::info("HandleAdClosed event received"); });
    l.onLeftApplication = enPrincipal([](InAdmobController&) { Log::info("HandleAdLeftApplication event received"); });
    // The listener goes in before the load starts, so that no event of this load can be missed.
    bannerView->setListener(std::move(l));
    bannerView->load(peticion());
}

// The pointer is kept after hiding, so a second hide or the next `mostrarBanner` calls `destroy`
// on the same view again.
void InAdmobController::ocultarBanner() {
    if (!bannerView) return;
    try {
        bannerView->destroy();
    } catch (...) {
        // Destroying the view never fails outward.
    }
}

void InAdmobController::RequestInterstitial() {
    if (!sdk) return;
    interstitial = sdk->createInterstitial(AdmobInter);
    AdMobSdk::Listener l;
    l.onOpening = enPrincipal([](InAdmobController&) {
        Log::info("HandleInterstitialOpened event received");
        PubliController::publiController->InterstitialOpened(kRed);
    });
    l.onClosed = enPrincipal([](InAdmobController&) {
        Log::info("HandleInterstitialClosed event received");
        PubliController::publiController->InterstitialCerrado(kRed);
    });
    l.onLoaded = enPrincipal([](InAdmobController&) { Log::info("HandleInterstitialLoaded event received"); });
    l.onLeftApplication = enPrincipal([](InAdmobController&) { Log::info("HandleInterstitialLeftApplication event received"); });
    // Not reported to the mediation: it learns of it when it asks for a show.
    l.onFailedToLoad = [queue = principal_, self = Ref<InAdmobController>(this)](const AdMobSdk::LoadError& error) {
        if (!queue) return;
        queue->post([self, mensaje = error.message] {
            if (self) Log::info("HandleInterstitialFailedToLoad event received with message: " + mensaje);
        });
    };
    interstitial->setListener(std::move(l));
    interstitial->load(peticion());
}

void InAdmobController::mostrarInterstitial(int i) {
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
    } else {
        Log::info("aaa InAdmobController-122:  Inter Admob no cargado cargando siguiente...");
        PubliController::cargarSiguienteInter(i);
    }
    // Must follow the show, since it replaces `interstitial` with an ad that is not loaded yet. It
    // runs on both paths, so a request that was passed on also prepares the next one.
    RequestInterstitial();
}

void InAdmobController::cargarIncentivado() {
    // Cleared before the SDK check, so the flag stays false without an SDK, and otherwise until
    // the loaded event has run on the main thread.
    incentivadoListo = false;
    if (!sdk) return;
    rewardedAd = sdk->createRewarded(AdmobIncentivado);
    AdMobSdk::Listener l;
    l.onLoaded = enPrincipal([](InAdmobController& c) {
        Log::info("aaa InAdmobController-65 Incentivado Listo");
        c.incentivadoListo = true;
        PubliController::publiController->IncentivadoCargado(kRed);
    });
    l.onEarnedReward = enPrincipal([](InAdmobController& c) {
        c.incentivadoListo = false;
        PubliController::publiController->RecompensaIncentivado(kRed);
    });
    // Closing is forwarded apart from the reward and does not say whether one was earned.
    l.onClosed = enPrincipal([](InAdmobController&) { PubliController::publiController->IncentivadoCerrado(kRed); });
    l.onOpening = enPrincipal([](InAdmobController&) { Log::info("HandleRewardedAdOpening event received"); });
    l.onFailedToShow = [queue = principal_, self = Ref<InAdmobController>(this)](const std::string& mensaje) {
        if (!queue) return;
        queue->post([self, mensaje] {
            if (self) Log::info("HandleRewardedAdFailedToShow event received with message: " + mensaje);
        });
    };
    l.onFailedToLoad = [queue = principal_, self = Ref<InAdmobController>(this)](const AdMobSdk::LoadError& error) {
        if (!queue) return;
        queue->post([self, mensaje = error.message] {
            if (InAdmobController* c = self.get()) c->alFallarIncentivado(mensaje);
        });
    };
    rewardedAd->setListener(std::move(l));
    rewardedAd->load(peticion());
}

void InAdmobController::alFallarIncentivado(const std::string& mensaje) {
    Log::info("HandleRewardedAdFailedToLoad event received with message: " + mensaje);
    ++errorCont;
    // Never reset: at most three delayed reloads in the controller's life.
    if (errorCont <= kMaxReintentos) startCoroutine(reintentarIncentivados(errorCont * kSegundosPorReintento));
}

Routine InAdmobController::reintentarIncentivados(double segundos) {
    co_await seconds(segundos);
    // The retry goes through the reward tracker instead of calling this controller's own
    // `cargarIncentivado`.
    ControladorIncentivado::recargarIncentivados();
}

// The index is ignored because one rewarded ad serves all placements of this network.
bool InAdmobController::isIncentivadoListo(int) { return incentivadoListo; }

void InAdmobController::mostrarIncentivado(int i) {
    incentivadoListo = false;
    // Asks the ad itself, not `incentivadoListo`, which was just cleared and in any case lags
    // behind the SDK by the queue's delay.
    if (rewardedAd && rewardedAd->isLoaded()) {
        Log::info("aaa Incentivado de Admob está listo => Mostrando");
        rewardedAd->show();
    } else {
        Log::info("aaa Incentivado de Admob NO está listo");
        // This reload is for a later request; the current one goes on to the next network with its
        // index unchanged.
        cargarIncentivado();
        PubliController::cargarSiguienteIncentivado(i);
    }
}

}  // namespace hoyo

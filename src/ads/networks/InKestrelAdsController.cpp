/*
 * Connects the game's ad mediation to the Kestrel video SDK: banners, interstitial videos and
 * rewarded videos go out through it, and their outcome comes back to PubliController. The ad
 * operations ask sdk() for the SDK, which prefers the world's service and otherwise makes one
 * static instance that the controllers share. Answers arrive on the SDK's thread, where
 * EnHiloPrincipal or a banner lambda only posts a task to the MainThreadQueue; the listener or the
 * controller acts when that task runs. aplicarAjustes has to come before awake and before the
 * first sdk() call, because these read the policy page and the server it stores.
 */
#include "ads/networks/InKestrelAdsController.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "ads/PubliController.h"
#include "platform/device/AppConfig.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/World.h"
#include "platform/sdk/KestrelAdsOverlayLink.h"
#include "platform/sdk/SdkAdOverlay.h"

namespace hoyo {

// Static because KestrelPubliListener holds no controller and still has to know which banner
// request to move on.
std::int32_t InKestrelAdsController::ultimoIndiceBanner = 0;
// Owned here for the whole class; the plain pointers that sdk() returns end with a reset, so they
// are fetched anew for each operation and not stored.
std::unique_ptr<KestrelAdsSdk> InKestrelAdsController::sdkPropio;
// Only compared with `this`, not followed.
const InKestrelAdsController* InKestrelAdsController::creadorSdk = nullptr;

namespace {

using FinishState = KestrelAdsSdk::FinishState;

// Looks the mediation up at the moment of the notice and may return null after logging, so callers
// test the result.
PubliController* mediacion() {
    PubliController* pc = PubliController::publiController.get();
    if (!pc) Log::error("aaa InKestrelAdsController: there is no mediation object to tell");
    return pc;
}

// Registered with the SDK in place of the listener: the SDK calls it on its own thread,
// and it hands each callback to the main thread, where the listener runs.
class EnHiloPrincipal : public KestrelAdsSdk::Listener {
public:
    // The queue is held by reference and not owned: it must outlive the SDK thread that calls this
    // adapter.
    EnHiloPrincipal(MainThreadQueue& cola, std::shared_ptr<InKestrelAdsController::KestrelPubliListener> listener)
        : cola_(cola), listener_(std::move(listener)) {}

    // The task runs after this call has returned, so it carries its own copy of the text and a
    // share of the listener; neither depends on the adapter still being there. The other three
    // callbacks work the same way.
    void onKestrelAdsReady(const std::string& placementId) override {
        cola_.post([l = listener_, placementId] { l->onKestrelAdsReady(placementId); });
    }
    void onKestrelAdsDidError(const std::string& message) override {
        cola_.post([l = listener_, message] { l->onKestrelAdsDidError(message); });
    }
    void onKestrelAdsDidStart(const std::string& placementId) override {
        cola_.post([l = listener_, placementId] { l->onKestrelAdsDidStart(placementId); });
    }
    void onKestrelAdsDidFinish(const std::string& placementId, FinishState result) override {
        cola_.post([l = listener_, placementId, result] { l->onKestrelAdsDidFinish(placementId, result); });
    }

private:
    MainThreadQueue& cola_;
    std::shared_ptr<InKestrelAdsController::KestrelPubliListener> listener_;
};

}  // namespace

// Without this a later controller would go on with the SDK an earlier one made, server included,
// because sdk() makes one only while sdkPropio is empty.
void InKestrelAdsController::resetClassState() {
    ultimoIndiceBanner = 0;
    sdkPropio.reset();  // waits for the SDK's thread
    creadorSdk = nullptr;
}

void InKestrelAdsController::aplicarAjustes(const AppConfig& config) {
    appID = config.string("kestrel.gameId");
    direccionPoliticas = config.string("policy.kestrel");
    std::vector<std::string> keys = config.keys();
    // The presence of the key decides, not its value: an "sdkServer" that is present but empty
    // still wins over "adServer", and sdk() then makes no instance of its own.
    bool propio = std::find(keys.begin(), keys.end(), "sdkServer") != keys.end();
    servidorSdk = config.string(propio ? "sdkServer" : "adServer");
}

// Only the controller that made the shared SDK takes it down; the end of another one leaves it
// running.
void InKestrelAdsController::onDestroy() {
    // Its thread must stop while the queue it posts to is still there.
    if (creadorSdk == this) {
        sdkPropio.reset();
        creadorSdk = nullptr;
    }
}

void InKestrelAdsController::awake() {
    red = kRed;
    nombrePublico = kNombrePublico;
    linkPoliticas = direccionPoliticas;
}

void InKestrelAdsController::start() {
    if (!inicializado) world().dontDestroyOnLoad(gameObject());
    inicializado = true;
}

// Looks for the world's service first, then for the shared instance, and makes that instance on
// the first call that finds neither and has a server address. Returns null after logging when
// there is still nothing, so callers test it.
KestrelAdsSdk* InKestrelAdsController::sdk() const {
    KestrelAdsSdk* s = world().service<KestrelAdsSdk>();
    if (!s && !sdkPropio && !servidorSdk.empty()) {
        MainThreadQueue* q = world().service<MainThreadQueue>();
        SdkAdOverlay* overlay = world().service<SdkAdOverlay>();
        sdkPropio = std::make_unique<KestrelAdsSdk>(servidorSdk);
        creadorSdk = this;
        // The overlay is linked only at creation; a queue or overlay service that joins the world
        // later is not picked up by this instance.
        if (q && overlay) KestrelAdsOverlayLink::attach(*sdkPropio, *q, *overlay);
    }
    if (!s) s = sdkPropio.get();
    if (!s) Log::error(str("aaa InKestrelAdsController: the object \"", gameObject().name(),
                           "\" finds no Kestrel SDK in the world and has no SDK server; the video network does nothing"));
    return s;
}

MainThreadQueue* InKestrelAdsController::cola() const {
    MainThreadQueue* q = world().service<MainThreadQueue>();
    if (!q) Log::error(str("aaa InKestrelAdsController: the object \"", gameObject().name(),
                           "\" finds no main-thread queue; the Kestrel SDK's callbacks cannot reach the game"));
    return q;
}

// Needs both the SDK and the queue before it touches either, since callbacks could not reach the
// main thread without the queue. The listener is added before the first load, so that the outcome
// of that load finds it. Each call registers a new listener. Rewarded videos are not requested
// here but in cargarIncentivado.
void InKestrelAdsController::inicializar(PubliController& mediation) {
    iac = &mediation;
    KestrelAdsSdk* s = sdk();
    MainThreadQueue* q = cola();
    if (!s || !q) return;
    s->initialize(appID, modoTest);
    s->addListener(std::make_shared<EnHiloPrincipal>(*q, std::make_shared<KestrelPubliListener>()));
    s->load(kVideo);
}

void InKestrelAdsController::mostrarBanner(int indice) {
    Log::info("aaa: InKestrelAdsController 40-> Cargando Banner Kestrel");
    // Stored before the SDK is looked up and before the load, so that an error during this load
    // already refers to this placement.
    ultimoIndiceBanner = indice;
    KestrelAdsSdk* s = sdk();
    MainThreadQueue* q = cola();
    if (!s || !q) return;
    s->setBannerPosition(KestrelAdsSdk::BannerPosition::BottomCenter);
    // The callbacks come on the SDK's thread and may outlive this object.
    Ref<InKestrelAdsController> self(this);
    s->loadBanner(
        kBanner,
        [q, self] {
            // The reference is tested when the task runs, not when the callback arrives, because
            // the controller can be destroyed between the two.
            q->post([self] {
                if (self) self->bannerCargado();
            });
        },
        [q, self](const std::string& m) {
            q->post([self, m] {
                if (self) self->bannerError(m);
            });
        });
}

void InKestrelAdsController::bannerCargado() {
    Log::info("aaa: Banner KestrelAds-> bannerCargado event received");
    if (KestrelAdsSdk* s = sdk()) s->showBanner(kBanner);
}

// Leaves a log line and nothing more; within this class the banner waterfall moves on from the
// listener's onKestrelAdsDidError.
void InKestrelAdsController::bannerError(const std::string& m) {
    Log::info("aaa: Banner KestrelAds-> bannerError event received: " + m);
}

void InKestrelAdsController::ocultarBanner() {
    if (KestrelAdsSdk* s = sdk()) s->hideBanner(false);
}

void InKestrelAdsController::mostrarInterstitial(int indice) {
    Log::info("aaa:  KestrelAds MostrarInterstitial");  // two blanks, as the line has always read
    KestrelAdsSdk* s = sdk();
    if (!s || !s->isReady(kVideo)) {
        // No opened notice has gone out at this point, so the next network starts from a clean
        // slate. The call is static and needs no mediation object here.
        PubliController::cargarSiguienteInter(indice);
        return;
    }
    if (PubliController* pc = mediacion()) pc->InterstitialOpened(kRed);
    s->show(kVideo);
    s->load(kVideo);  // ready for the next time
}

// Showing a rewarded video requests no further one, unlike mostrarInterstitial, so the caller asks
// again for the next.
void InKestrelAdsController::cargarIncentivado() {
    if (KestrelAdsSdk* s = sdk()) s->load(kRewardedVideo);
}

bool InKestrelAdsController::isIncentivadoListo(int /*indice*/) {
    KestrelAdsSdk* s = sdk();
    return s && s->isReady(kRewardedVideo);
}

void InKestrelAdsController::mostrarIncentivado(int /*indice*/) {
    KestrelAdsSdk* s = sdk();
    if (s && s->isReady(kRewardedVideo)) {
        s->show(kRewardedVideo);
        return;
    }
    // Intended: the rewarded waterfall does not move on from this network.
    Log::info("aaa: Kestrel Incentivado => Rewarded video is not ready at the moment! Please try again later!");
}

void InKestrelAdsController::KestrelPubliListener::onKestrelAdsReady(const std::string& placementId) {
    // Nothing tells the mediation: readiness is asked of the SDK when it matters.
    Log::info("aaa: Inter KestrelAds-> OnKestrelAdsReady event received: " + placementId);
}

// After mostrarBanner(2), for example, an error about a rewarded video also calls
// cargarSiguienteBanner(2).
void InKestrelAdsController::KestrelPubliListener::onKestrelAdsDidError(const std::string& message) {
    Log::info("aaa: Inter KestrelAds-> OnKestrelAdsDidError event received: " + message);
    // Intended: any SDK error moves the last banner request's waterfall on.
    if (PubliController* pc = mediacion()) pc->cargarSiguienteBanner(ultimoIndiceBanner);
}

void InKestrelAdsController::KestrelPubliListener::onKestrelAdsDidStart(const std::string& placementId) {
    // For every placement, rewarded videos too.
    if (PubliController* pc = mediacion()) pc->InterstitialOpened(kRed);
    Log::info("aaa: Inter KestrelAds-> OnKestrelAdsDidStart event received: " + placementId);
}

// The placement is looked at first: "video" gives the closed notice whatever the result,
// "rewardedVideo" gives one notice chosen by the result, and other placements, the banner
// included, give none.
void InKestrelAdsController::KestrelPubliListener::onKestrelAdsDidFinish(const std::string& placementId,
                                                                           FinishState result) {
    PubliController* pc = PubliController::publiController.get();
    if (placementId == kVideo) {
        if (pc) pc->InterstitialCerrado(kRed);
        Log::info("aaa: Inter KestrelAds-> OnKestrelAdsDidFinish event received: " + placementId);
        return;
    }
    if (placementId != kRewardedVideo) return;
    // The pointer is null here, so this second lookup serves to log the missing mediation.
    if (!pc) pc = mediacion();
    if (!pc) return;
    switch (result) {
    case FinishState::Completed:
        pc->RecompensaIncentivado(kRed);  // a reward and no closed notice
        break;
    case FinishState::Skipped:
        pc->IncentivadoCerrado(kRed);
        Log::warning("aaa: Kestrel Incentivado => Skipped by user.");
        break;
    case FinishState::Failed:
        pc->IncentivadoCerrado(kRed);
        Log::warning("aaa: Kestrel Incentivado => The ad did not finish due to an error.");
        break;
    }
}

void InKestrelAdsController::activarHijo(int indice, bool activo) {
    if (GameObject* hijo = gameObject().child(indice)) hijo->setActive(activo);
}

void InKestrelAdsController::mostrarBannerEditorTests() { activarHijo(0, true); }
void InKestrelAdsController::ocultarBannerEditorTests() { activarHijo(0, false); }
void InKestrelAdsController::mostrarInterstitialEditorTests() { activarHijo(1, true); }
void InKestrelAdsController::mostrarIncentivadoEditorTests() { activarHijo(2, true); }

// Hides both full-screen mocks without asking which one is up, and sends the mediation no notice.
void InKestrelAdsController::cerrarInterEditorTests() {
    activarHijo(1, false);
    activarHijo(2, false);
}

// The mocks close even when there is no mediation to receive the reward.
void InKestrelAdsController::obtenerRecompensa() {
    if (PubliController* pc = mediacion()) pc->RecompensaIncentivado(kRed);
    cerrarInterEditorTests();
}

}  // namespace hoyo

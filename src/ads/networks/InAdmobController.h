#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/InControladorRedParent.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/sdk/AdMobSdk.h"

namespace hoyo {

class AppConfig;
class MainThreadQueue;
class PubliController;

// The AdMob network ("Admob"): a banner at the bottom of the screen, interstitials and
// rewarded videos through the AdMob SDK stand-in. Every request carries the consent extra;
// every SDK event, which the SDK reports on its own thread, is handed to the main thread
// (the world's MainThreadQueue) before its handler runs, in a later frame.
class InAdmobController : public InControladorRedParent {
public:
    static constexpr const char* kRed = "Admob";
    static constexpr const char* kNombrePublico = "Google Admob";
    static constexpr const char* kClaveConsentimiento = "GDPR_Aceptado";
    // A failed rewarded load is retried after errorCont times this, at most this often.
    static constexpr double kSegundosPorReintento = 5.0;
    static constexpr int kMaxReintentos = 3;

    // Settings, given by the scene builder (aplicarAjustes) before set-up. The defaults are
    // the network's published test ids.
    std::string AdmobAppID = "ca-app-pub-3940256099942544~3347511713";
    std::string AdmobBanner = "ca-app-pub-3940256099942544/6300978111";
    std::string AdmobInter = "ca-app-pub-3940256099942544/1033173712";
    std::string AdmobIncentivado = "ca-app-pub-3940256099942544/5224354917";
    std::string AdmobNativo = "ca-app-pub-3940256099942544/2247696110";
    std::string direccionPoliticas;  // becomes linkPoliticas at set-up
    std::string servidorSdk;         // where the SDK stand-in loads its ads, ending in "/"
    // The "admob" ids, the policy page ("policy.admob") and the SDK's server ("sdkServer"
    // when it is set, else "adServer").
    void aplicarAjustes(const AppConfig& config);

    std::shared_ptr<AdMobSdk::Ad> bannerView;
    bool incentivadoListo = false;
    int errorCont = 0;

    // Class-wide state: the interstitial is shared by every instance, like the SDK.
    static std::shared_ptr<AdMobSdk::Ad> interstitial;
    static bool inicializado;
    static int ultimoIndiceBanner;
    static std::shared_ptr<AdMobSdk> sdk;
    static void resetClassState();

    void awake() override;
    void start() override;
    // The instance that started the SDK stops it (and waits for its thread), so no callback
    // outlives the main-thread queue and the overlay it reaches.
    void onDestroy() override;

    // The contract.
    void inicializar(PubliController& publicontroller) override;
    bool isIncentivadoListo(int i) override;
    void mostrarBanner(int i) override;
    void mostrarIncentivado(int i) override;
    void mostrarInterstitial(int i) override;
    void ocultarBanner() override;
    void cargarIncentivado() override;

    void RequestInterstitial();
    // The request every load sends: "npa" = "1" unless the stored consent answer is 1 (a
    // device never asked counts as 1).
    AdMobSdk::AdRequest peticion() const;

    const std::shared_ptr<AdMobSdk::Ad>& incentivado() const { return rewardedAd; }

private:
    // Wraps a handler so that, called on the SDK's thread, it runs on the main thread while
    // this controller still exists.
    std::function<void()> enPrincipal(std::function<void(InAdmobController&)> handler);
    void alFallarIncentivado(const std::string& mensaje);
    Routine reintentarIncentivados(double segundos);

    Ref<PubliController> iac;
    std::shared_ptr<AdMobSdk::Ad> rewardedAd;
    MainThreadQueue* principal_ = nullptr;
    bool duenyoSdk_ = false;

    // The network's test ids; nothing reads them.
    std::string AdmobAppID_test = "ca-app-pub-3940256099942544~3347511713";
    std::string AdmobBanner_test = "ca-app-pub-3940256099942544/6300978111";
    std::string AdmobInter_test = "ca-app-pub-3940256099942544/1033173712";
    std::string AdmobIncentivado_test = "ca-app-pub-3940256099942544/5224354917";
    std::string AdmobNativo_test = "ca-app-pub-3940256099942544/2247696110";
};

}  // namespace hoyo

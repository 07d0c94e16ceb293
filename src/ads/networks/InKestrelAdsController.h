#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ads/InControladorRedParent.h"
#include "platform/engine/Ref.h"
#include "platform/sdk/KestrelAdsSdk.h"

namespace hoyo {

class AppConfig;
class MainThreadQueue;
class PubliController;

// The engine vendor's video network ("Kestrel"): interstitial videos from the placement
// "video", rewarded videos from "rewardedVideo" and a banner from "banner" at the bottom
// centre. The SDK holds the ads; readiness is asked of it at the moment of use.
//
// The SDK calls back on a thread of its own; every callback is handed to the main thread
// through the world's MainThreadQueue before any of the handlers below runs, so they all
// run on the main thread, in a frame after the callback.
//
// The world must offer a MainThreadQueue as a service. The SDK is the world's KestrelAdsSdk
// service if there is one; otherwise the controller makes its own for `servidorSdk`, shown
// on the world's SdkAdOverlay service when there is one. For the editor-test operations
// the object has three children: 0 a banner mock, 1 an interstitial mock, 2 a rewarded mock.
class InKestrelAdsController : public InControladorRedParent {
public:
    // Receives the SDK's four callbacks, on the main thread, and turns them into the
    // mediation's notices through `publiController`.
    class KestrelPubliListener : public KestrelAdsSdk::Listener {
    public:
        void onKestrelAdsReady(const std::string& placementId) override;
        void onKestrelAdsDidError(const std::string& message) override;
        void onKestrelAdsDidStart(const std::string& placementId) override;
        void onKestrelAdsDidFinish(const std::string& placementId, KestrelAdsSdk::FinishState result) override;
    };

    static constexpr const char* kRed = "Kestrel";
    static constexpr const char* kNombrePublico = "Kestrel Ads";
    static constexpr const char* kVideo = "video";
    static constexpr const char* kRewardedVideo = "rewardedVideo";
    static constexpr const char* kBanner = "banner";

    // Settings, given by the scene builder (aplicarAjustes) before set-up.
    std::string direccionPoliticas;  // becomes linkPoliticas at set-up
    std::string appID;               // the game id at the video network
    bool modoTest = false;
    std::string servidorSdk;         // where an SDK of the controller's own loads from
    // Takes the game id ("kestrel.gameId"), the policy page ("policy.kestrel") and the SDK's
    // server ("sdkServer" if set, else "adServer").
    void aplicarAjustes(const AppConfig& config);

    Ref<PubliController> iac;
    bool inicializado = false;  // per instance: every instance is kept on its first start
    // The placement index of the last banner request; an SDK error moves that banner
    // waterfall on, whatever the error concerned (0 before the first request).
    static std::int32_t ultimoIndiceBanner;
    // The SDK made by the controller when the world offers none, and who made it.
    static std::unique_ptr<KestrelAdsSdk> sdkPropio;
    static const InKestrelAdsController* creadorSdk;
    static void resetClassState();

    void awake() override;
    void start() override;
    void onDestroy() override;

    // The contract.
    void inicializar(PubliController& iac) override;
    bool isIncentivadoListo(int indice) override;
    void mostrarBanner(int indice) override;
    void mostrarIncentivado(int indice) override;
    void mostrarInterstitial(int indice) override;
    void ocultarBanner() override;
    void cargarIncentivado() override;

    // Banner callbacks, on the main thread.
    void bannerCargado();
    void bannerError(const std::string& m);

    // Editor tests: buttons of the mocks call these.
    void mostrarBannerEditorTests();
    void ocultarBannerEditorTests();
    void mostrarInterstitialEditorTests();
    void mostrarIncentivadoEditorTests();
    void cerrarInterEditorTests();
    void obtenerRecompensa();

private:
    KestrelAdsSdk* sdk() const;
    MainThreadQueue* cola() const;
    void activarHijo(int indice, bool activo);
};

}  // namespace hoyo

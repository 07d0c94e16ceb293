#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/IncentivadoEventArgs.h"
#include "ads/InControladorRedParent.h"
#include "ads/InUbicacion.h"
#include "ads/InterstitialEventArgs.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace hoyo {

class AppConfig;
class JsonNode;

// The ad mediation: fetches the app's ad configuration, keeps the placements and their
// waterfall orders, walks a waterfall one network at a time, paces interstitials and
// raises the ad events. One object per run; it is kept across scene loads and later copies
// stay inert. Game code goes through `publiController` and never names a network.
class PubliController : public Component {
public:
    using IncentivadoHandler = Delegate<PubliController*, const IncentivadoEventArgs&>;
    using InterstitialHandler = Delegate<PubliController*, const InterstitialEventArgs&>;
    using Orden = InUbicacion::Orden;

    // Settings, given by the scene builder from the app configuration.
    std::string servidorPubli;  // ad server base address, ending in "/"
    std::string usuarioPubli = "admin";
    int idApp = 0;
    std::string versionApp = "1";
    std::vector<std::string> ordenPorDefectoBanners{"Admob-Nuestra"};
    std::vector<std::string> ordenPorDefectoInters{"Admob-Nuestra"};
    std::vector<std::string> ordenPorDefectoIncentivados{"Admob-Nuestra"};
    std::vector<std::string> ordenPorDefectoNativos{"Admob-Nuestra"};
    // The default gap between interstitials, in seconds, until the reply sets one.
    static constexpr int kSegundosEntreInterstitials = 60;
    int tiempoEntreInterstitials = kSegundosEntreInterstitials;
    std::string escenasConBanners = "Main,Scene2";
    std::string escenasSinInters = "Splash,Juego";
    std::vector<Ref<GameObject>> controladoresRedes;

    // Takes every setting above, except the controller objects, from the app configuration.
    void aplicarAjustes(const AppConfig& config);

    // Per-instance state.
    std::vector<Orden> ordenBanners, ordenInters, ordenIncentivados, ordenNativos;
    std::optional<std::vector<int>> tiempos_entre_inters;
    std::optional<std::vector<std::string>> categories;
    int indice_tiempos_entre_inters = 0;

    // Class-wide state.
    static Ref<PubliController> publiController;
    static std::optional<std::vector<Ref<InControladorRedParent>>> manejadoresRedes;
    static std::vector<InUbicacion> ubicacionesBanners, ubicacionesInters, ubicacionesIncentivados, ubicacionesNativos;
    static std::vector<int> indicesCascadaBanner, indicesCascadaInter, indicesCascadaIncentivados,
        indicesCascadanativos;
    static std::string pais;
    static std::string idioma;
    static bool inicializado;
    static std::int32_t tiempo_ultimo_inter;
    // Set by the consent module to its popup preparation; run once the registry is set up.
    static std::function<void()> inicializarPopupGDPR;

    // Puts the process-wide state of the whole ads layer back to its start-of-run state: the
    // class-wide values above, the network controllers' (their SDKs stop), the house ads'
    // and the reward tracker's. The one reset for tests and for a new world.
    static void resetClassState();

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Events. The same handler subscribed twice runs twice; removing takes away the last
    // equal subscription.
    void add_OnIncentivadoCargado(const IncentivadoHandler& h) { OnIncentivadoCargado.subscribe(h); }
    void remove_OnIncentivadoCargado(const IncentivadoHandler& h) { OnIncentivadoCargado.unsubscribe(h); }
    void add_OnIncentivadoCerrado(const IncentivadoHandler& h) { OnIncentivadoCerrado.subscribe(h); }
    void remove_OnIncentivadoCerrado(const IncentivadoHandler& h) { OnIncentivadoCerrado.unsubscribe(h); }
    void add_DarRecompensaIncentivado(const IncentivadoHandler& h) { DarRecompensaIncentivado.subscribe(h); }
    void remove_DarRecompensaIncentivado(const IncentivadoHandler& h) { DarRecompensaIncentivado.unsubscribe(h); }
    void add_OnInterstitialOpened(const InterstitialHandler& h) { OnInterstitialOpened.subscribe(h); }
    void remove_OnInterstitialOpened(const InterstitialHandler& h) { OnInterstitialOpened.unsubscribe(h); }
    void add_OnInterstitialClosed(const InterstitialHandler& h) { OnInterstitialClosed.subscribe(h); }
    void remove_OnInterstitialClosed(const InterstitialHandler& h) { OnInterstitialClosed.unsubscribe(h); }

    // Entry points for the network controllers. Whatever instance they are called on, they
    // raise the events of `publiController`.
    void IncentivadoCargado(const std::string& red);
    void IncentivadoCerrado(const std::string& red);
    void RecompensaIncentivado(const std::string& red);
    void InterstitialOpened(const std::string& red);
    void InterstitialCerrado(const std::string& red);

    // Requests.
    void cargarBanner(int i);
    static void cargarInter(int i);
    void mostrarInter(int i);
    void ClickMoreApps(int i);
    void mostrarIncentivado(int i);
    void cargarIncentivado();
    void OcultarBanners();
    bool checkBanner() const;

    // Walk steps; a controller that cannot serve a request calls the step again.
    void cargarSiguienteBanner(int indice_banner);
    static void cargarSiguienteInter(int indice_inter);
    static void cargarSiguienteIncentivado(int indice_incentivado);

    static Ref<InControladorRedParent> getControladorRed(const std::string& red);
    static std::vector<std::string> dividirRedes(const std::string& redesRaw);
    // Whole seconds since 1970 UTC by the world's wall clock.
    static std::int32_t Time_now();

    // Readers of the configuration reply. A missing node stops the configuration step (they
    // throw std::runtime_error); an empty list gives none.
    static std::optional<std::vector<InUbicacion>> GetUbicacionesFromJson(const JsonNode& node);
    static std::optional<std::vector<std::string>> GetStringArray(const JsonNode& node);
    static std::optional<std::vector<int>> GetIntArray(const JsonNode& node);
    void asignarOrdenRedesEnUbicaciones(const std::vector<InUbicacion>& ubs);

    // What a configuration reply says, read without touching the mediation. Reading stops
    // at the first failure (`error`); what was read before it still applies.
    struct RespuestaDatosApp {
        std::optional<int> tiempoEntreInter;
        std::optional<std::optional<std::vector<int>>> tiempos_entre_inters;
        std::optional<std::optional<std::vector<std::string>>> categories;
        std::optional<std::vector<InUbicacion>> ubicaciones;
        std::string error;  // empty when the whole reply was read
    };
    // Pure, so a large reply can be read on a worker thread.
    static RespuestaDatosApp leerRespuestaDatosApp(const std::string& body);

    // The configuration request for the current settings.
    std::string urlDatosApp() const;
    // Applies a configuration reply body; false (and an error line) when the configuration
    // step stopped, in which case the registry is never set up.
    bool procesarDatosApp(const std::string& body);
    bool aplicarRespuestaDatosApp(RespuestaDatosApp respuesta);

    void OnSceneLoaded(const std::string& scene);

private:
    void inicializarVariablesPorDefecto();
    Routine leerDatosApp();
    void colocarUbicaciones(const std::vector<InUbicacion>& ubs);
    void inicializarControladoresRedes();
    std::string getPaisAndroid();
    std::string getIdiomaAndroid();
    bool admitirInter(std::int32_t now);

    Event<PubliController*, const IncentivadoEventArgs&> OnIncentivadoCargado;
    Event<PubliController*, const IncentivadoEventArgs&> OnIncentivadoCerrado;
    Event<PubliController*, const IncentivadoEventArgs&> DarRecompensaIncentivado;
    Event<PubliController*, const InterstitialEventArgs&> OnInterstitialOpened;
    Event<PubliController*, const InterstitialEventArgs&> OnInterstitialClosed;
    bool escuchaEscenas_ = false;
};

}  // namespace hoyo

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ads/InControladorRedParent.h"
#include "ads/networks/InCampanya.h"
#include "ads/networks/InRecurso.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace hoyo {

class AppConfig;
class JsonNode;
class PubliController;
class WebViewObject;
namespace ui {
class Text;
}

// The house-ads network ("Nuestra"): the publisher's own campaigns, shown as web pages in
// embedded web views, with default pages from the publisher's web host when the campaigns
// offer nothing. It never hands a request back to the mediation.
//
// Its object carries the panels, found by position at start:
//   child 0          interstitial panel (also pages opened with mostrarURL)
//     child 0          view holder: every full-screen view object goes under it
//     child 1          interstitial close button
//   child 1          banner panel
//   child 2          rewarded panel
//     child 1          rewarded close button
//       child 1          countdown; its text is the first Text of the button's subtree
// The scene wires the close buttons to clickCerrarInter and clickCerrarIncentivado.
class InNuestraController : public InControladorRedParent {
public:
    enum class Formato { Banner, Interstitial, Incentivado };
    // Why a creative search gave no creative.
    enum class Motivo { Encontrado, SinListaDeCampanyas, HuecoVacio, TodasProbadas };
    struct Busqueda {
        InCampanya::Recurso recurso;             // null unless found
        const InCampanya* campanya = nullptr;    // the campaign the creative was drawn from
        Motivo motivo = Motivo::SinListaDeCampanyas;
    };
    using ListaCampanyas = std::vector<std::optional<InCampanya>>;
    // One kind of web view (banner, full-screen, rewarded): its field, object name and log lines.
    struct Vista;

    static constexpr const char* kRed = "Nuestra";
    static constexpr const char* kNombrePublico = "Zentrova";
    static constexpr const char* kPlataforma = "Android";
    // The rewarded page cannot be closed for this long after it opens.
    static constexpr std::int64_t kSegundosBloqueoIncentivado = 15;
    // Fixed layout (intended, whole units from integer divisions of the screen height H):
    // close buttons H/16 square at H/32 from the corner, countdown text H/60, full-screen
    // views below a top strip of H/16, the banner in the bottom 7% (top margin H * 0.93).
    static constexpr int kDivisorBotonCerrar = 16;
    static constexpr int kDivisorMargenBoton = 32;
    static constexpr int kDivisorFuenteContador = 60;
    static constexpr float kAlturaSobreBanner = 0.93f;
    // Larger than any page or picture a campaign packages.
    static constexpr std::size_t kMaxBytesPaginaLocal = 16u << 20;

    // Settings, given by the scene builder (aplicarAjustes) before set-up.
    std::string direccionPoliticas;  // becomes linkPoliticas at set-up
    std::string webHost;             // the publisher's web host, ending in "/"
    std::filesystem::path carpetaAssets;  // read-only pages packaged with the game
    std::filesystem::path carpetaDatos;   // where packaged pages are copied; empty: the settings store's folder
    // Takes the policy page ("policy.nuestra") and "webHost" from the app configuration.
    void aplicarAjustes(const AppConfig& config);

    // Campaigns.
    Ref<PubliController> iac;
    std::optional<ListaCampanyas> campanyas;  // absent until a usable reply
    std::int32_t indiceCampanya = 0;          // shared by every format, never reset

    // Display.
    Ref<WebViewObject> webViewBanner;
    Ref<WebViewObject> webViewInter;
    Ref<WebViewObject> webViewIncentivado;
    Ref<GameObject> botonCerrarInterstitial;
    Ref<GameObject> botonCerrarIncentivado;
    Ref<GameObject> contador;
    Ref<ui::Text> contadorIncentivadoTexto;
    std::int64_t incentivadoBloqueadoHasta = 0;  // seconds since 1970; 0: unlocked

    // Class-wide state.
    static Ref<InNuestraController> esta;
    static bool inicializado;
    static void resetClassState();

    void awake() override;
    void start() override;
    void update() override;

    // The contract.
    void inicializar(PubliController& iac) override;
    bool isIncentivadoListo(int indice) override;
    void mostrarBanner(int indice) override;
    void mostrarIncentivado(int indice) override;
    void mostrarInterstitial(int indice) override;
    void ocultarBanner() override;
    void cargarIncentivado() override;

    // Any page in the full-screen view with the interstitial close button.
    void mostrarURL(const std::string& url_externo);
    void clickCerrarInter();
    void clickCerrarIncentivado();
    void ajustarBotonCerrar();
    bool isIncentivadoOpen() const;
    void linkDirectoAURL(const std::string& url_externo);
    static void linkDIrectoAURLEstatico(const std::string& url_externo);

    // The campaign request for the mediation's current settings; none when it has no
    // category list (then nothing is requested).
    std::optional<std::string> urlCampanyas() const;
    Routine solicitarCampanyas();
    // Reply decoders. GetRecursosFromJson throws std::invalid_argument for no node.
    static std::optional<ListaCampanyas> GetCampanyasFromJson(const JsonNode& node);
    static std::optional<std::vector<InRecurso>> GetRecursosFromJson(const JsonNode& node);

    // One creative of the format from the campaign under the cursor, moving on one
    // campaign per draw.
    Busqueda buscarRecurso(Formato formato);

    // Page addresses.
    static std::string queryTracking(const std::string& idRecurso, const std::string& idCampanya,
                                     std::int32_t appDestino, Formato formato, int indice);
    static std::string flagEventos(const std::string& url);
    static std::string direccionDeRecurso(const InRecurso& recurso, const std::string& idCampanya,
                                          std::int32_t appDestino, Formato formato, int indice);
    InRecurso recursoBannerPorDefecto() const;
    // The campaign under the cursor's destination app, or -1.
    std::int32_t appDestinoPorDefecto() const;
    std::optional<std::string> paginaInterPorDefecto(int indice) const;
    std::optional<std::string> paginaIncentivadoPorDefecto(int indice) const;

    // Loads an address into a view: a web address as it is (blanks as %20), anything else
    // as a packaged page copied to the data folder first.
    void cargarDireccion(WebViewObject& vista, const std::string& direccion);
    // Copies a packaged page and its ".jpg" and ".js" companions from the asset folder to
    // the data folder; the address to load ("file://..."), or none with an error line.
    static std::optional<std::string> copiarPaginaLocal(const std::string& direccion,
                                                        const std::filesystem::path& assets,
                                                        const std::filesystem::path& datos);

private:
    WebViewObject& crearVista(const Vista& vista);
    void mostrarPantallaCompleta(const std::string& direccion, const Vista& vista, GameObject* panel);
    std::optional<std::string> paginaPorDefecto(const char* pagina, Formato formato, int indice) const;
    std::filesystem::path carpetaDeDatos() const;
    int alturaPantalla() const;
    GameObject* panelInter() const;
    GameObject* soporteVistas() const;
    GameObject* panelBanner() const;
    GameObject* panelIncentivado() const;
};

}  // namespace hoyo

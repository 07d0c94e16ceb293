/*
 * Shows the publisher's own campaigns as web pages in the banner, interstitial and rewarded
 * formats. inicializar starts a coroutine that downloads and parses the campaign list; a show
 * request then takes a creative through buscarRecurso, whose cursor is shared by the three
 * formats, or falls back on a default page, which is also what happens before the list arrives.
 * The chosen address gets its tracking values and goes into a new web view, straight from the
 * network or by way of a local copy of a packaged page. Closing a full-screen page destroys its
 * view and sends the mediation the closed or the reward notice. start() has to run first, as it
 * finds the close buttons and the countdown that the rest relies on.
 */
#include "ads/networks/InNuestraController.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "ads/PubliController.h"
#include "analytics/InAnaliticaController.h"
#include "platform/device/AppConfig.h"
#include "platform/device/UrlOpener.h"
#include "platform/engine/BackgroundTask.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/RegularFile.h"
#include "platform/engine/Screen.h"
#include "platform/engine/World.h"
#include "platform/json/JsonNode.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/webview/WebViewObject.h"

namespace hoyo {

namespace fs = std::filesystem;

// The controller that started last; it lets linkDIrectoAURLEstatico work without an instance at
// hand.
Ref<InNuestraController> InNuestraController::esta;
// Shared by the class, so only the first controller to start is kept across scene loads until
// resetClassState clears it.
bool InNuestraController::inicializado = false;

// One kind of web view: its field, the name of the object that carries it and the log
// formats of its callbacks ("{0}" is the callback's text).
struct InNuestraController::Vista {
    // A pointer to the member, not to a view: crearVista stores the new view through it, and the
    // loaded callback later reads whichever view the field holds by then.
    Ref<WebViewObject> InNuestraController::*campo;
    const char* nombre;
    const char* mensaje;
    const char* error;
    const char* cargada;
};

namespace {

using Vista = InNuestraController::Vista;
using Formato = InNuestraController::Formato;

const Vista kVistaBanner{&InNuestraController::webViewBanner, "webViewBanner",
                         "aaa InNuestraController-193: CallFromJS[{0}]",
                         "aaa InNuestraController-199:2 CallOnError[{0}]",
                         "aaa InNuestraController-207: CallOnLoaded[{0}]"};
const Vista kVistaInter{&InNuestraController::webViewInter, "webViewInter",
                        "aaa InNuestraController-373: CallFromJS[{0}]",
                        "aaa InNuestraController-379:2 CallOnError[{0}]",
                        "aaa InNuestraController-387: CallOnLoaded[{0}]"};
const Vista kVistaIncentivado{&InNuestraController::webViewIncentivado, "webViewIncentivado",
                              "aaa InNuestraController-419: CallFromJS[{0}]",
                              "aaa InNuestraController-425:2 CallOnError[{0}]",
                              "aaa InNuestraController-433: CallOnLoaded[{0}]"};

// Asks the page for its user agent; the answer comes back as a page message.
constexpr const char* kScriptAgente = "Kestrel.call('ua=' + navigator.userAgent)";

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. With " " and "%20", "a b c" becomes "a%20b c", the search goes on at index 4 and
// finds the second blank at 5. `from` must not be empty, as an empty text is found at every
// position.
std::string reemplazar(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string conArgumento(const char* formato, const std::string& texto) { return reemplazar(formato, "{0}", texto); }

// The rewarded case leaves the switch for the final return, so the function yields a table on
// every path without a default label.
const std::vector<InUbicacion>& ubicacionesDe(Formato formato) {
    switch (formato) {
    case Formato::Banner: return PubliController::ubicacionesBanners;
    case Formato::Interstitial: return PubliController::ubicacionesInters;
    case Formato::Incentivado: break;
    }
    return PubliController::ubicacionesIncentivados;
}

// Null for an index outside the table: with three placements 0 to 2 are accepted, -1 and 3 are
// not. The pointer leads into the table itself, so it is used at once and not kept.
const InUbicacion* ubicacion(Formato formato, int indice) {
    const std::vector<InUbicacion>& tabla = ubicacionesDe(formato);
    if (indice < 0 || static_cast<std::size_t>(indice) >= tabla.size()) return nullptr;
    return &tabla[static_cast<std::size_t>(indice)];
}

PubliController* mediacion() {
    PubliController* pc = PubliController::publiController.get();
    if (!pc) Log::error("aaa InNuestraController: there is no mediation object to tell");
    return pc;
}

// Whether `path` lies strictly inside `folder`; both already resolved.
bool dentroDe(const fs::path& path, const fs::path& folder) {
    // Compares whole path components, because a plain text prefix would take "/data/app2/x" for a
    // part of "/data/app". When the folder's components are used up, something must remain of the
    // path: "/data/app/x.html" still has "x.html" and passes, while "/data/app" itself does not.
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty() && std::next(f) == folder.end()) break;  // a trailing "/"
        if (p == path.end() || *p != *f) return false;
    }
    return p != path.end();
}

std::optional<fs::path> resuelto(const fs::path& path, std::string& error) {
    std::error_code ec;
    // weakly_canonical follows links in the part of the path that exists and accepts a tail that
    // does not. The copy of a page needs this, since its file may not have been written yet.
    fs::path r = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    return r;
}

// Writes through a new temporary file beside the target, then renames it over the target,
// so a reader never sees half a page and a link planted at the temporary name is not followed.
bool escribirArchivo(const fs::path& target, const std::string& bytes, std::string& error) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
        error = "its folder cannot be made: " + ec.message();
        return false;
    }
    fs::path temporal = target;
    // Appends to the file name, so "a.html" gives "a.html.part" in the same folder; a rename
    // within one folder does not cross file systems.
    temporal += ".part";
    // Clears what an interrupted write may have left behind, since O_EXCL refuses a name that
    // already exists.
    fs::remove(temporal, ec);
    int fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::string("it cannot be written: ") + std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    // One write may take only part of the data: if 4096 of 10000 bytes go out, the next call
    // starts at offset 4096. An interrupted call is repeated, while a result of zero counts as
    // failure so that the loop cannot spin without progress. Empty data skips the loop and yields
    // an empty file.
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = std::string("it cannot be written: ") + std::strerror(errno);
            ::close(fd);
            fs::remove(temporal, ec);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // Closing can report a write error that was held back until now, so it is checked before the
    // old page is replaced.
    if (::close(fd) != 0) {
        error = std::string("it cannot be written: ") + std::strerror(errno);
        fs::remove(temporal, ec);
        return false;
    }
    fs::rename(temporal, target, ec);
    if (ec) {
        // The text is taken before the clean-up, which overwrites `ec`.
        error = "it cannot be replaced: " + ec.message();
        fs::remove(temporal, ec);
        return false;
    }
    return true;
}

}  // namespace

// Clears the replaceable draw of InCampanya too, so that a fixed outcome does not carry over into
// the next run.
void InNuestraController::resetClassState() {
    esta = nullptr;
    inicializado = false;
    InCampanya::sorteo = nullptr;
}

void InNuestraController::aplicarAjustes(const AppConfig& config) {
    direccionPoliticas = config.string("policy.nuestra");
    webHost = config.string("webHost");
}

void InNuestraController::awake() {
    red = kRed;
    nombrePublico = kNombrePublico;
    linkPoliticas = direccionPoliticas;
}

void InNuestraController::start() {
    // Reads the class-wide flag before setting it; a second controller finds it true and stays
    // bound to its scene.
    if (!inicializado) world().dontDestroyOnLoad(gameObject());
    inicializado = true;

    // The parts are found by their position among the children, so reordering the panel's
    // hierarchy changes what is picked up here. Each step passes a missing parent on as null, and
    // one log line covers whatever is absent.
    GameObject* inter = panelInter();
    botonCerrarInterstitial = inter ? inter->child(1) : nullptr;
    GameObject* incentivado = panelIncentivado();
    botonCerrarIncentivado = incentivado ? incentivado->child(1) : nullptr;
    contador = botonCerrarIncentivado ? botonCerrarIncentivado->child(1) : nullptr;
    contadorIncentivadoTexto =
        botonCerrarIncentivado ? botonCerrarIncentivado->getComponentInChildren<ui::Text>() : nullptr;
    if (!botonCerrarInterstitial || !botonCerrarIncentivado || !contador || !contadorIncentivadoTexto)
        Log::error(str("aaa InNuestraController: the object \"", gameObject().name(),
                       "\" lacks part of its panels (close buttons, countdown or its text)"));

    if (contadorIncentivadoTexto) contadorIncentivadoTexto->text = "22";
    // Comes after the lookups above, because it sizes the buttons and the text they found.
    ajustarBotonCerrar();
    esta = this;
}

// Handles the back key and runs the reward countdown. The key comes first, so a press in the very
// frame in which the lock ends still finds the page locked.
void InNuestraController::update() {
    const Input* input = world().service<Input>();
    if (input && input->getKeyDown("back")) {
        clickCerrarInter();
        // A failure while the reward is granted is caught here, so that the countdown below still
        // runs in this frame.
        try {
            clickCerrarIncentivado();
        } catch (const std::exception& ex) {
            Log::error(str("aaa InNuestraController: granting the reward failed: ", ex.what()));
        }
    }
    // Zero means that no lock is set. With a lock until 1000, the text shows 2 at time 998 and 0
    // at time 1000; the lock goes only at 1001, when the rest is -1. This is the step that lifts a
    // running lock, so a page stays locked while update does not run.
    if (incentivadoBloqueadoHasta >= 1) {
        std::int64_t restante = incentivadoBloqueadoHasta - PubliController::Time_now();
        Log::info(str("aaa: descontando=> ", restante));
        if (contadorIncentivadoTexto) contadorIncentivadoTexto->text = std::to_string(restante);
        if (restante < 0) {
            if (contador) contador->setActive(false);
            incentivadoBloqueadoHasta = 0;
            Log::info("aaa: TIEMPO!!!! ");
        }
    }
}

// ---- Campaigns ----

void InNuestraController::inicializar(PubliController& mediacion_) {
    // Set before the coroutine starts, because urlCampanyas reads the server, the user and the
    // categories from it.
    iac = &mediacion_;
    startCoroutine(solicitarCampanyas());
}

// Without a mediation or a category list there is no address and nothing is requested; a list that
// is present but empty still gives an address, only without categories. The categories "a" and "b"
// become "&categorias[]=a&categorias[]=b".
std::optional<std::string> InNuestraController::urlCampanyas() const {
    const PubliController* pc = iac.get();
    if (!pc || !pc->categories) return std::nullopt;
    std::string categorias;
    for (const std::string& c : *pc->categories) categorias += "&categorias[]=" + c;
    // Sent as they are: the server reads these values unencoded.
    return str(pc->servidorPubli, "get_campanas_cliente?pais=", PubliController::pais, "&idioma=",
               PubliController::idioma, categorias, "&plataforma=", kPlataforma, "&user=", pc->usuarioPubli,
               "&id=", InAnaliticaController::IDApp, "&version=", InAnaliticaController::Version);
}

namespace {

// Keeps two outcomes apart: `leida` false means that the reply was not JSON and `error` says why,
// while `leida` true with no `campanyas` means valid JSON without campaigns.
struct Respuesta {
    bool leida = false;
    std::string error;
    std::optional<InNuestraController::ListaCampanyas> campanyas;
};

// Runs inside a background task, so it works on its argument alone and touches no controller; the
// coroutine stores the result later.
Respuesta leerRespuesta(const std::string& body) {
    Respuesta r;
    std::optional<JsonNode> node = JsonNode::parse(body, r.error);
    if (!node) return r;
    r.leida = true;
    r.campanyas = InNuestraController::GetCampanyasFromJson(*node);
    return r;
}

}  // namespace

// Goes through four stages: build the address, wait for the reply, wait for the background parse,
// store the list. Show requests made in between work with whatever `campanyas` held before. A
// missing address or client, or a reply that is not JSON, ends it early and leaves that list
// untouched.
Routine InNuestraController::solicitarCampanyas() {
    std::optional<std::string> url = urlCampanyas();
    if (!url) {
        Log::info("aaa InNuestraController: the mediation has no category list; no campaigns are requested");
        co_return;
    }
    Log::info("aaa InNuestraController-70: " + *url);
    HttpClient* http = world().service<HttpClient>();
    if (!http) {
        Log::error("aaa InNuestraController: no HTTP client; the campaigns cannot be fetched");
        co_return;
    }
    // The status is not looked at: an error reply that holds campaigns is read like any other.
    // Nothing is encoded, but a blank (a category "juegos de mesa") cannot go on a request line:
    // it is sent as %20, as page addresses are, instead of losing every campaign.
    HttpResponse respuesta = co_await http->get(reemplazar(*url, " ", "%20"));
    if (!respuesta.error.empty())
        Log::warning("aaa InNuestraController: the campaign request failed: " + respuesta.error);
    // A reply can be as large as the client's cap; reading it costs no frame.
    BackgroundTask<Respuesta> lectura([body = std::move(respuesta.body)] { return leerRespuesta(body); });
    // The coroutine gives up the frame until the result is there, so that take() has something to
    // hand over. The lambda may refer to `lectura`, because the local lives in the coroutine's own
    // frame.
    co_await until([&lectura] { return lectura.ready(); });
    Respuesta leida = lectura.take();
    if (!leida.leida) {
        Log::error("aaa InNuestraController: the campaign reply is not JSON: " + leida.error);
        co_return;
    }
    // Replaces the list as a whole, also with none when the JSON held no campaigns.
    campanyas = std::move(leida.campanyas);
    Log::info(str("aaa InNuestraController: ", campanyas ? campanyas->size() : 0, " campaign slot(s)"));
}

// Makes one empty slot per child and fills them in order. If the second of three children fails,
// the result is one campaign followed by two empty slots, so readers must test a slot before using
// it.
std::optional<InNuestraController::ListaCampanyas> InNuestraController::GetCampanyasFromJson(const JsonNode& node) {
    if (!node.exists() || node.count() == 0) return std::nullopt;
    ListaCampanyas slots(node.count());
    std::size_t contador_ = 0;
    try {
        for (const JsonNode& hijo : node.children()) {
            std::string id = hijo.get("_id", "0").asString().value_or("");
            std::int32_t id_app = hijo.get("id_app", -1).asInt();
            // Either step can throw: GetRecursosFromJson when the node is absent, the InCampanya
            // constructor when the creative array is empty. The slot then stays empty and the
            // counter does not move.
            slots[contador_].emplace(std::move(id), id_app, GetRecursosFromJson(hijo.get("recursos")));
            ++contador_;
        }
    } catch (const std::exception&) {
        // A campaign without usable creatives ends the list; the ones before it stay.
    }
    return slots;
}

// An absent node throws, while an empty one returns nothing and leaves the refusal to the
// InCampanya constructor. Text fields without a value become "", and a creative whose `tipo` is ""
// ends up in no format list.
std::optional<std::vector<InRecurso>> InNuestraController::GetRecursosFromJson(const JsonNode& node) {
    if (!node.exists()) throw std::invalid_argument("no node where the creatives were expected");
    if (node.count() < 1) return std::nullopt;
    std::vector<InRecurso> recursos;
    recursos.reserve(node.count());
    for (const JsonNode& hijo : node.children())
        recursos.emplace_back(hijo.get("id", "").asString().value_or(""), hijo.get("url", "").asString().value_or(""),
                              hijo.get("tipo", "").asString().value_or(""),
                              hijo.get("plataforma", "").asString().value_or(""));
    return recursos;
}

// Goes round the campaigns from where the previous request stopped, whatever its format was. With
// campaigns A and B, the cursor at 0 and a banner only in B, A gives nothing, the cursor moves to
// 1, B's banner is returned and the cursor wraps to 0. The returned campaign pointer leads into
// `campanyas`, so it is good only until that list is replaced; the creative itself is shared.
InNuestraController::Busqueda InNuestraController::buscarRecurso(Formato formato) {
    if (!campanyas) return {nullptr, nullptr, Motivo::SinListaDeCampanyas};
    const auto slots = static_cast<std::int64_t>(campanyas->size());
    for (std::int64_t intentos = 0;;) {
        // Checked on each turn because the list may be empty, shorter than when the cursor was
        // last moved, or end in empty slots.
        if (indiceCampanya < 0 || indiceCampanya >= slots || !(*campanyas)[static_cast<std::size_t>(indiceCampanya)])
            return {nullptr, nullptr, Motivo::HuecoVacio};
        const InCampanya& campanya = *(*campanyas)[static_cast<std::size_t>(indiceCampanya)];
        InCampanya::Recurso recurso = formato == Formato::Banner        ? campanya.getBanner()
                                      : formato == Formato::Interstitial ? campanya.getInter()
                                                                         : campanya.getIncentivado();
        // Moves on before the draw is judged, so the next request starts at the following campaign
        // whether or not this one had a creative.
        if (++indiceCampanya >= slots) indiceCampanya = 0;
        if (recurso) return {std::move(recurso), &campanya, Motivo::Encontrado};
        // One draw more than there are slots: the first campaign is tried twice.
        if (++intentos > slots) return {nullptr, nullptr, Motivo::TodasProbadas};
    }
}

// ---- Page addresses ----

std::string InNuestraController::queryTracking(const std::string& idRecurso, const std::string& idCampanya,
                                               std::int32_t appDestino, Formato formato, int indice) {
    // An unknown placement gives no tracking values and the page still opens, unlike the default
    // pages, which are not shown without a placement.
    const InUbicacion* ub = ubicacion(formato, indice);
    if (!ub) return "";
    // Nothing is encoded: the publisher's server reads these values as they are.
    return str("&app_origen=", InAnaliticaController::IDApp, "&version_app=", InAnaliticaController::Version,
               "&app_destino=", appDestino, "&id_ubicacion=", ub->id, "&id_recurso=", idRecurso,
               "&id_campanya=", idCampanya, "&idioma=", PubliController::idioma, "&pais=", PubliController::pais,
               "&plataforma=", kPlataforma, "&id_dispositivo=", InAnaliticaController::id_telefono);
}

std::string InNuestraController::flagEventos(const std::string& url) {
    // "?" has no case, so looking in the url itself is looking in its lower-case form.
    return url.find('?') != std::string::npos ? "&enviar_eventos=true" : "?enviar_eventos=true";
}

// The flag has to come between the address and the tracking values: it supplies the "?" when the
// address has none, and the tracking values start with "&". So "p.html" continues with
// "?enviar_eventos=true&app_origen=", and "p.html?x=1" with "&enviar_eventos=true&app_origen=".
std::string InNuestraController::direccionDeRecurso(const InRecurso& recurso, const std::string& idCampanya,
                                                    std::int32_t appDestino, Formato formato, int indice) {
    return recurso.url + flagEventos(recurso.url) + queryTracking(recurso.id, idCampanya, appDestino, formato, indice);
}

// Built as an ordinary creative, so that the default banner gets its flag and tracking values in
// the same way as a drawn one.
InRecurso InNuestraController::recursoBannerPorDefecto() const {
    return InRecurso("bannerDefecto", webHost + "publi/htmls/defaultBannerAndroid.html", "Banner", kPlataforma);
}

// Called after a failed search, when there may be no list, an index out of range or an empty slot;
// each of these gives -1. Otherwise it is the app of the campaign the cursor points at now.
std::int32_t InNuestraController::appDestinoPorDefecto() const {
    if (!campanyas || indiceCampanya < 0 || static_cast<std::size_t>(indiceCampanya) >= campanyas->size()) return -1;
    const std::optional<InCampanya>& slot = (*campanyas)[static_cast<std::size_t>(indiceCampanya)];
    return slot ? slot->id_app : -1;
}

// Carries its own "?" and a fixed query because no campaign stands behind it. Without a placement
// there is no address, and the caller then shows nothing.
std::optional<std::string> InNuestraController::paginaPorDefecto(const char* pagina, Formato formato,
                                                                 int indice) const {
    const InUbicacion* ub = ubicacion(formato, indice);
    if (!ub) return std::nullopt;
    return str(webHost, pagina, "?enviar_eventos=true&app_origen=", InAnaliticaController::IDApp,
               "&version_app=", InAnaliticaController::Version, "&app_destino=-1&id_ubicacion=", ub->id,
               "&id_recurso=interPorDefecto&id_campanya=CampanyaPorDefecto&idioma=", PubliController::idioma,
               "&pais=", PubliController::pais, "&plataforma=", kPlataforma,
               "&id_dispositivo=", InAnaliticaController::id_telefono);
}

std::optional<std::string> InNuestraController::paginaInterPorDefecto(int indice) const {
    return paginaPorDefecto("publi/htmls/defaultInterAndroid.html", Formato::Interstitial, indice);
}

std::optional<std::string> InNuestraController::paginaIncentivadoPorDefecto(int indice) const {
    return paginaPorDefecto("publi/htmls/defaultIncentivadoAndroid.html", Formato::Incentivado, indice);
}

// The first four characters decide: "http" goes to the network, which covers "https" too, and the
// rest is treated as a packaged page. When the packaged page is refused nothing is loaded, and
// copiarPaginaLocal has already logged the reason.
void InNuestraController::cargarDireccion(WebViewObject& vista, const std::string& direccion) {
    // Exact and case-sensitive: "HTTP://..." is taken for a packaged page.
    if (direccion.rfind("http", 0) == 0) {
        vista.LoadURL(reemplazar(direccion, " ", "%20"));
        return;
    }
    if (std::optional<std::string> local = copiarPaginaLocal(direccion, carpetaAssets, carpetaDeDatos()))
        vista.LoadURL(*local);
}

// Copies a packaged page and its namesakes from the asset folder to the data folder and returns
// the address of the copy. For "juegos/a.html" it tries "juegos/a.jpg" and "juegos/a.js", then the
// page itself. The text of the address is checked first; after that, resolved paths are compared,
// which also covers links that lead out of either folder.
std::optional<std::string> InNuestraController::copiarPaginaLocal(const std::string& direccion,
                                                                  const fs::path& assets, const fs::path& datos) {
    auto rechazar = [&direccion](const std::string& motivo) -> std::optional<std::string> {
        Log::error(str("aaa InNuestraController: the packaged page \"", direccion, "\" is not shown: ", motivo));
        return std::nullopt;
    };
    if (direccion.empty()) return rechazar("the address is empty");
    if (assets.empty() || datos.empty()) return rechazar("the asset or the data folder is not set");
    fs::path nombre(direccion);
    // Joining a folder with an absolute path drops the folder, so such a name would not stay under
    // the assets.
    if (nombre.has_root_path()) return rechazar("it is an absolute path");
    // Refuses the segment wherever it stands, even where "a/../b.html" would end up inside the
    // folder.
    for (const fs::path& parte : nombre)
        if (parte == "..") return rechazar("it has a \"..\" segment");

    std::string error;
    // The roots are resolved as well, otherwise a folder reached through a link would not match
    // the resolved files below it.
    std::optional<fs::path> raizAssets = resuelto(assets, error);
    if (!raizAssets) return rechazar("the asset folder cannot be resolved: " + error);
    std::optional<fs::path> raizDatos = resuelto(datos, error);
    if (!raizDatos) return rechazar("the data folder cannot be resolved: " + error);

    // The page comes last, so its picture and script are in place before its address is handed
    // out.
    for (const char* sufijo : {".jpg", ".js", ".html"}) {
        const bool pagina = std::string_view(sufijo) == ".html";
        std::string archivo = reemplazar(direccion, ".html", sufijo);
        fs::path fuente = assets / archivo;
        // Inside an app package the source would be an address to fetch; this desktop build
        // has no package, so such a source is never read.
        if (fuente.string().find("://") != std::string::npos)
            return rechazar("its source " + fuente.string() + " lies inside an app package, which this build has not");
        // Resolved before the comparison, so a link inside the assets is judged by the file it
        // leads to.
        std::optional<fs::path> origen = resuelto(fuente, error);
        if (!origen || !dentroDe(*origen, *raizAssets))
            return rechazar(str("the file ", fuente.string(), " lies outside the asset folder ", assets.string()));
        // The same test for the target keeps a link in the data folder from sending the write
        // elsewhere.
        std::optional<fs::path> destino = resuelto(datos / archivo, error);
        if (!destino || !dentroDe(*destino, *raizDatos))
            return rechazar(str("the copy ", (datos / archivo).string(), " would lie outside the data folder ",
                                datos.string()));

        std::optional<std::string> bytes = readRegularFile(*origen, kMaxBytesPaginaLocal, error);
        // A failed write drops the bytes, so that read and write failures share the handling
        // below, with `error` telling them apart.
        if (bytes && !escribirArchivo(*destino, *bytes, error)) bytes.reset();
        if (!bytes) {
            if (pagina) return rechazar(str(destino->string(), " cannot be made from ", origen->string(), ": ", error));
            // A page may have no picture or script of its own; it is shown without it.
            Log::warning(str("aaa InNuestraController: the packaged page \"", direccion, "\" goes without ",
                             fuente.string(), ": ", error));
            continue;
        }
        if (pagina) return "file://" + reemplazar(destino->string(), " ", "%20");
    }
    return std::nullopt;  // not reached: the ".html" step always returns
}

// ---- Display ----

bool InNuestraController::isIncentivadoListo(int) { return true; }

void InNuestraController::cargarIncentivado() {
    // Pages need no loading: a rewarded page is always ready.
    if (PubliController* pc = mediacion()) pc->IncentivadoCargado(kRed);
}

// Creates a new object for each page and overwrites the format's field, so the caller must have
// dealt with the former view first. The object belongs to the world; the field only refers to it.
WebViewObject& InNuestraController::crearVista(const Vista& vista) {
    GameObject& objeto = world().createObject(vista.nombre);
    auto& web = objeto.addComponent<WebViewObject>();
    // Set before Init, so that a loaded callback finds the view in its field.
    this->*vista.campo = &web;
    Ref<InNuestraController> self(this);
    WebView::Callbacks callbacks;
    // The lambda keeps only the pointer to the format, which is valid because the formats are
    // string literals.
    callbacks.message = [formato = vista.mensaje](const std::string& texto) { Log::info(conArgumento(formato, texto)); };
    callbacks.error = [formato = vista.error](const std::string& texto) { Log::info(conArgumento(formato, texto)); };
    // The controller may be gone when a page finishes loading, so the lambda holds a reference it
    // can test.
    callbacks.loaded = [self, campo = vista.campo, formato = vista.cargada](const std::string& texto) {
        Log::info(conArgumento(formato, texto));
        // The format's current view, which may be a newer one than the page that loaded.
        if (InNuestraController* c = self.get())
            if (WebViewObject* actual = (c->*campo).get()) actual->EvaluateJS(kScriptAgente);
    };
    web.Init(std::move(callbacks), false, "");
    return web;
}

// There is always an address here: without a creative the default banner takes its place. The
// default's target app is read after the search, from where the cursor stands by then.
void InNuestraController::mostrarBanner(int indice) {
    Log::info(str("auxConBanner mostrarBanner ", indice));
    Busqueda busqueda = buscarRecurso(Formato::Banner);
    std::string direccion;
    if (busqueda.recurso)
        direccion = direccionDeRecurso(*busqueda.recurso, busqueda.campanya->id, busqueda.campanya->id_app,
                                       Formato::Banner, indice);
    else
        direccion = direccionDeRecurso(recursoBannerPorDefecto(), "defecto", appDestinoPorDefecto(), Formato::Banner,
                                       indice);
    if (WebViewObject* anterior = webViewBanner.get()) {
        // Deactivating leaves the page up; hidden, it cannot show under the new one.
        anterior->SetVisibility(false);
        anterior->gameObject().setActive(false);
    }
    WebViewObject& vista = crearVista(kVistaBanner);
    vista.SetMargins(0, static_cast<int>(static_cast<float>(alturaPantalla()) * kAlturaSobreBanner), 0, 0);
    cargarDireccion(vista, direccion);
    vista.SetVisibility(true);
}

// Hides the view but keeps it and its field; the next mostrarBanner finds it there as the former
// view.
void InNuestraController::ocultarBanner() {
    if (WebViewObject* vista = webViewBanner.get()) vista->SetVisibility(false);
    if (GameObject* panel = panelBanner()) panel->setActive(false);
}

// The common path of interstitial, rewarded and direct pages. The field of `tipo` is overwritten,
// so callers close or destroy the former view beforehand.
void InNuestraController::mostrarPantallaCompleta(const std::string& direccion, const Vista& tipo, GameObject* panel) {
    WebViewObject& vista = crearVista(tipo);
    Transform& t = vista.gameObject().transform();
    t.setPosition(t.position() - glm::vec3(0.0f, 0.0f, 1.0f));
    const int alto = alturaPantalla();
    // The same division gives the side of the close button in ajustarBotonCerrar, so page margin
    // and button change together.
    vista.SetMargins(0, alto / kDivisorBotonCerrar, 0, 0);
    // Done for each page and not only in start(), since the screen height may have changed in
    // between.
    ajustarBotonCerrar();
    cargarDireccion(vista, direccion);
    if (GameObject* soporte = soporteVistas()) vista.gameObject().setParent(soporte, true);
    vista.SetVisibility(true);
    if (panel) panel->setActive(true);
}

// Shows the given address as it is, without the flag or the tracking values, in the interstitial's
// view and panel.
void InNuestraController::mostrarURL(const std::string& url_externo) {
    clickCerrarInter();
    mostrarPantallaCompleta(url_externo, kVistaInter, panelInter());
}

void InNuestraController::mostrarInterstitial(int indice) {
    try {
        if (PubliController* pc = mediacion()) pc->InterstitialOpened(kRed);
    } catch (...) {
        // The interstitial is shown whatever a listener of the notice did.
    }
    Busqueda busqueda = buscarRecurso(Formato::Interstitial);
    std::optional<std::string> direccion;
    if (busqueda.recurso) {
        direccion = direccionDeRecurso(*busqueda.recurso, busqueda.campanya->id, busqueda.campanya->id_app,
                                       Formato::Interstitial, indice);
        Log::info("aaa InNuestraController-357: " + *direccion);
    } else {
        // Also when every campaign was tried: the opened notice has gone out, and a shown
        // page gets its closed notice, as the banner and rewarded formats show their defaults.
        direccion = paginaInterPorDefecto(indice);
    }
    if (!direccion) {
        Log::error(str("aaa InNuestraController: there is no interstitial placement ", indice, "; nothing is shown"));
        return;
    }
    Log::info("aaa InNuestraController-365: " + *direccion);
    // Has to come before the new page: it destroys the view the field still refers to, and it
    // hides the panel that mostrarPantallaCompleta then shows again.
    clickCerrarInter();
    mostrarPantallaCompleta(*direccion, kVistaInter, panelInter());
}

void InNuestraController::mostrarIncentivado(int indice) {
    Busqueda busqueda = buscarRecurso(Formato::Incentivado);
    std::optional<std::string> direccion;
    if (busqueda.recurso) {
        direccion = direccionDeRecurso(*busqueda.recurso, busqueda.campanya->id, busqueda.campanya->id_app,
                                       Formato::Incentivado, indice);
        Log::info("aaa InNuestraController-399: " + *direccion);
    } else {
        direccion = paginaIncentivadoPorDefecto(indice);
    }
    if (!direccion) {
        Log::error(str("aaa InNuestraController: there is no rewarded placement ", indice, "; nothing is shown"));
        return;
    }
    Log::info("aaa InNuestraController-411: " + *direccion);
    // A second rewarded page replaces the first without its reward: a view no field refers
    // to could never be closed.
    if (WebViewObject* anterior = webViewIncentivado.get()) world().destroy(anterior->gameObject());
    mostrarPantallaCompleta(*direccion, kVistaIncentivado, panelIncentivado());
    // Starts the lock that clickCerrarIncentivado respects and update counts down. Zero is kept
    // for "no lock", so the deadline is an absolute time and not a remainder.
    incentivadoBloqueadoHasta = static_cast<std::int64_t>(PubliController::Time_now()) + kSegundosBloqueoIncentivado;
    Log::info(str("aaa: empezando=> ", incentivadoBloqueadoHasta));
    // The end of the previous countdown switched it off, so it is switched on again for each page.
    if (contador) contador->setActive(true);
}

// With no interstitial open it only hides the panel and sends no notice, which is why update and
// the show methods can call it without asking first. The field is emptied before the notice, so a
// nested call from a listener does not send a second one.
void InNuestraController::clickCerrarInter() {
    if (WebViewObject* vista = webViewInter.get()) {
        world().destroy(vista->gameObject());
        webViewInter = nullptr;  // destruction waits for the end of the frame; the view is gone now
        if (PubliController* pc = mediacion()) pc->InterstitialCerrado(kRed);
    }
    if (GameObject* panel = panelInter()) panel->setActive(false);
}

// The place where a house page earns its reward: once the lock is over, closing the page grants
// it. The notice comes last, so an exception from it, which update catches, finds view and panel
// already closed.
void InNuestraController::clickCerrarIncentivado() {
    WebViewObject* vista = webViewIncentivado.get();
    if (incentivadoBloqueadoHasta > 0 || !vista) return;  // the lock holds the page on screen
    world().destroy(vista->gameObject());
    webViewIncentivado = nullptr;
    if (GameObject* panel = panelIncentivado()) panel->setActive(false);
    if (PubliController* pc = mediacion()) pc->RecompensaIncentivado(kRed);
}

// Sizes follow the screen height, and a button that was not found is skipped. At a height of 1080,
// a divisor of 16 would give 67 and not 67.5.
void InNuestraController::ajustarBotonCerrar() {
    const int alto = alturaPantalla();  // integer divisions on purpose: whole units
    const auto lado = static_cast<float>(alto / kDivisorBotonCerrar);
    const auto margen = static_cast<float>(alto / kDivisorMargenBoton);
    for (const Ref<GameObject>& boton : {botonCerrarInterstitial, botonCerrarIncentivado})
        if (auto* rect = boton ? boton->getComponent<ui::RectTransform>() : nullptr) {
            rect->sizeDelta = {lado, lado};
            rect->anchoredPosition = {margen, -margen};
        }
    if (ui::Text* texto = contadorIncentivadoTexto.get()) texto->fontSize = static_cast<float>(alto / kDivisorFuenteContador);
}

// True from the moment a rewarded page is created until clickCerrarIncentivado empties the field,
// including the time under the lock.
bool InNuestraController::isIncentivadoOpen() const { return static_cast<bool>(webViewIncentivado); }

void InNuestraController::linkDirectoAURL(const std::string& url_externo) {
    if (UrlOpener* opener = world().service<UrlOpener>())
        opener->open(url_externo);
    else
        Log::error("aaa InNuestraController: this run has no URL opener; not opened: " + url_externo);
}

// For callers without a controller; it works only once one has run start(), which sets `esta`.
void InNuestraController::linkDIrectoAURLEstatico(const std::string& url_externo) {
    if (InNuestraController* c = esta.get())
        c->linkDirectoAURL(url_externo);
    else
        Log::error("aaa InNuestraController: no house-ads controller has started; not opened: " + url_externo);
}

// A folder set on the controller wins over the one that holds the preferences file. If neither can
// be had the path is empty, and copiarPaginaLocal refuses to go on with it.
fs::path InNuestraController::carpetaDeDatos() const {
    if (!carpetaDatos.empty()) return carpetaDatos;
    try {
        return world().prefs().file().parent_path();
    } catch (const std::exception&) {
        return {};
    }
}

int InNuestraController::alturaPantalla() const {
    const Screen* screen = world().service<Screen>();
    // Without a Screen service the default height stands in, so that the layout still has a value
    // to divide.
    return screen ? screen->height : Screen{}.height;
}

// These lookups fix the order of the object's children: 0 interstitial panel, 1 banner panel, 2
// rewarded panel. Inside the interstitial panel child 0 holds the web views of both full-screen
// formats, and child 1 is the close button that start() picks up.
GameObject* InNuestraController::panelInter() const { return gameObject().child(0); }
GameObject* InNuestraController::soporteVistas() const {
    GameObject* panel = panelInter();
    return panel ? panel->child(0) : nullptr;
}
GameObject* InNuestraController::panelBanner() const { return gameObject().child(1); }
GameObject* InNuestraController::panelIncentivado() const { return gameObject().child(2); }

}  // namespace hoyo

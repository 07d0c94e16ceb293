/*
 * Chooses which ad network serves each placement and paces the interstitials. start() builds
 * default placements and orders, then a coroutine fetches the server's reply, overwrites the slots
 * it names and sets up the network controllers; until then requests find tables but no controller.
 * A request restarts its placement's walk, and each step asks one network of the order.
 * Placements, walk positions and the interstitial clock are static, while order tables, pacing and
 * settings belong to the object. Controllers report back through static methods that raise events
 * on the current object.
 */
#include "ads/PubliController.h"

#include <array>
#include <charconv>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "ads/ControladorIncentivado.h"
#include "ads/networks/InAdmobController.h"
#include "ads/networks/InKestrelAdsController.h"
#include "ads/networks/InNuestraController.h"
#include "platform/device/AppConfig.h"
#include "platform/device/DeviceBridge.h"
#include "platform/engine/BackgroundTask.h"
#include "platform/engine/Log.h"
#include "platform/engine/PercentEncoding.h"
#include "platform/engine/World.h"
#include "platform/json/JsonNode.h"
#include "platform/net/HttpClient.h"

namespace hoyo {

namespace {
// Country and language when the device does not tell them (intended: what the ad server
// reads as unknown).
constexpr const char* kLocaleDesconocido = "00";
}  // namespace

Ref<PubliController> PubliController::publiController;
// Unset until a reply has been applied without error. Once set, an entry is null where the
// configured object was missing or carried no controller.
std::optional<std::vector<Ref<InControladorRedParent>>> PubliController::manejadoresRedes;
std::vector<InUbicacion> PubliController::ubicacionesBanners;
std::vector<InUbicacion> PubliController::ubicacionesInters;
std::vector<InUbicacion> PubliController::ubicacionesIncentivados;
std::vector<InUbicacion> PubliController::ubicacionesNativos;
std::vector<int> PubliController::indicesCascadaBanner;
std::vector<int> PubliController::indicesCascadaInter;
std::vector<int> PubliController::indicesCascadaIncentivados;
std::vector<int> PubliController::indicesCascadanativos;
std::string PubliController::pais = kLocaleDesconocido;
std::string PubliController::idioma = kLocaleDesconocido;
bool PubliController::inicializado = false;
// Seconds, on the clock of Time_now(), at which the last paced interstitial was admitted;
// placements with ignorarTiempos do not move it.
std::int32_t PubliController::tiempo_ultimo_inter = 0;
std::function<void()> PubliController::inicializarPopupGDPR;

namespace {

// How the waterfall of one format is walked and logged. The log lines differ from format to
// format on purpose (the interstitial's no-controller line alone has no "aaa: " prefix); each
// is kept exactly as it is.
struct Cascada {
    const char* nombre = nullptr;  // in "El … que estás…" and "ningún …"; none: no walk
    const char* lanzando = nullptr;
    const char* sinControlador = nullptr;
    const char* peticion = nullptr;  // the operation named when the controller fails
    void (InControladorRedParent::*mostrar)(int) = nullptr;
    bool soloEnEscenasConBanners = false;  // a found controller is asked only in banner scenes
    // The key comes from the placement's own order, and the walk ends at the end of either
    // list (one list while the tables agree); otherwise the order table alone counts.
    bool claveDeLaUbicacion = false;
};

// One ad format: where its defaults, orders, placements and waterfall positions live, how
// its default placements are named, and how its waterfall is walked.
struct Formato {
    std::string_view nombre;  // as the reply's "nombre_ubicacion", lower case
    // Defaults and orders are pointers to members because they belong to one mediation object;
    // placements and positions are plain pointers because they are static.
    std::vector<std::string> PubliController::*porDefecto;
    std::vector<PubliController::Orden> PubliController::*orden;
    std::vector<InUbicacion>* ubicaciones;
    std::vector<int>* indices;
    const char* prefijoId;
    const char* tipo;
    int w;
    int h;
    const char* descripcion;
    Cascada cascada;
};

// Positions in formatos(), so they have to follow the order of its rows.
enum IndiceFormato : std::size_t { kBanner, kInter, kIncentivado };

// The reset, the defaults, the lookup by type and the waterfall steps all read this table, so a
// row's pointers decide which data a format touches. The natives' empty Cascada holds null
// pointers, so that row must not be handed to pasoDeCascada().
const std::array<Formato, 4>& formatos() {
    static const std::array<Formato, 4> all{{
        {"banner", &PubliController::ordenPorDefectoBanners, &PubliController::ordenBanners,
         &PubliController::ubicacionesBanners, &PubliController::indicesCascadaBanner, "PorDefecto-Banner-728x90px-",
         "Banner", 728, 90, "Banner",
         {"banner", "aaa: Lanzando Banner ", "aaa: No hay controlador para la red ", "mostrarBanner",
          &InControladorRedParent::mostrarBanner, true, false}},
        {"interstitial", &PubliController::ordenPorDefectoInters, &PubliController::ordenInters,
         &PubliController::ubicacionesInters, &PubliController::indicesCascadaInter,
         "PorDefecto-Interstitial-720x1080px-", "Interstitial", 720, 1080, "Interstitial",
         {"inter", "aaa: Lanzando Inter ", "No hay controlador para la red ", "mostrarInterstitial",
          &InControladorRedParent::mostrarInterstitial, false, true}},
        {"incentivado", &PubliController::ordenPorDefectoIncentivados, &PubliController::ordenIncentivados,
         &PubliController::ubicacionesIncentivados, &PubliController::indicesCascadaIncentivados,
         "PorDefecto-Incentivado-720x1080px-", "Incentivado", 720, 1080, "Incentivados",
         {"incentivado", "aaa: Lanzando Incentivado ", "aaa: No hay controlador para la red ", "mostrarIncentivado",
          &InControladorRedParent::mostrarIncentivado, false, true}},
        {"nativo", &PubliController::ordenPorDefectoNativos, &PubliController::ordenNativos,
         &PubliController::ubicacionesNativos, &PubliController::indicesCascadanativos, "PorDefecto-Nativo-720x720px-",
         "Nativo", 720, 720, "Nativos", {}},  // natives have no walk
    }};
    return all;
}

// Only A to Z change, so the result does not depend on the locale and the bytes of multi-byte
// characters stay as they are.
std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string upperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Matches without regard to case, so "Banner" finds the row "banner". A type outside the table
// gives null, and the two loops that store placements then skip that entry without an error.
const Formato* formatoDe(const std::string& tipo) {
    std::string nombre = lowerAscii(tipo);
    for (const Formato& f : formatos())
        if (f.nombre == nombre) return &f;
    return nullptr;
}

// Every part, untrimmed, empty ones included: "a--b" gives "a", "", "b"; "" gives "".
std::vector<std::string> dividir(std::string_view text, char separator) {
    std::vector<std::string> parts;
    for (;;) {
        auto at = text.find(separator);
        // On the last part `at` is npos, and substr(0, npos) takes all that is left, so the text
        // after the final separator is kept even when it is empty.
        parts.emplace_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// The first `count` characters of UTF-8 text, never cutting one in half.
std::string primerosCaracteres(const std::string& text, std::size_t count) {
    // Each round takes one leading byte and then the continuation bytes after it, which have the
    // bits 10 on top. For "ñu", three bytes long, a count of 1 stops at byte 2.
    std::size_t end = 0;
    for (std::size_t seen = 0; end < text.size() && seen < count; ++seen) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return text.substr(0, end);
}

std::size_t contarCaracteres(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool esContinuacion(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The object inside a reply body without the one character the server wraps it in at each
// end, cut at UTF-8 character boundaries (a stray continuation byte counts with the
// character before it, or as one of its own at the very start). None when the body holds
// fewer than two characters.
std::optional<std::string_view> sinEnvoltorio(std::string_view body) {
    // For "[{}]" the start moves to 1 and the end stays at 4, which leaves the two characters
    // "{}". A body of exactly two characters gives an empty view, not none, and is left for the
    // JSON parser to judge.
    std::size_t inicio = body.empty() ? 0 : 1;
    while (inicio < body.size() && esContinuacion(body[inicio])) ++inicio;
    std::size_t fin = body.size();
    while (fin > inicio && esContinuacion(body[fin - 1])) --fin;
    if (fin <= inicio) return std::nullopt;  // the last character is the first one
    return body.substr(inicio, fin - 1 - inicio);
}

// Two characters of a locale value (the first two of three or more), unknown when fewer.
std::string dosCaracteres(const std::string& text) {
    // "English" has seven characters and gives "En", "es" is kept whole, and "E" or an empty text
    // gives "00". The callers set the case afterwards.
    std::string two = contarCaracteres(text) >= 3 ? primerosCaracteres(text, 2) : text;
    return contarCaracteres(two) < 2 ? kLocaleDesconocido : two;
}

// Texts from the reply quoted in an error line, cut short: a reply may hold a megabyte.
std::string recortado(const std::string& text) {
    constexpr std::size_t kMaximo = 80;
    return text.size() <= kMaximo ? text : primerosCaracteres(text, kMaximo) + "...";
}

bool leerEntero32(std::string_view text, int& out) {
    // from_chars accepts no plus sign, so one is removed first. The whole text must be a number:
    // "90" passes, while an empty text, "90a" and a value too large for an int fail.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// "728x90px", blanks allowed: width and height.
std::pair<int, int> leerResolucion(const std::string& resolucion, const std::string& id) {
    std::string compacta;
    for (std::size_t i = 0; i < resolucion.size(); ++i) {
        // Dropping each "px" before the split keeps its x from acting as the separator. "728 px x
        // 90 px" becomes "728x90", which splits into 728 and 90.
        if (resolucion.compare(i, 2, "px") == 0) {
            ++i;
            continue;
        }
        char c = resolucion[i];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') compacta += c;
    }
    std::vector<std::string> partes = dividir(compacta, 'x');
    int w = 0, h = 0;
    // Parts after the second are ignored, so "10x20x30" reads as 10 by 20. A failure here throws
    // and ends the reading of the placements.
    if (partes.size() < 2 || !leerEntero32(partes[0], w) || !leerEntero32(partes[1], h))
        throw std::runtime_error(str("the placement \"", recortado(id), "\" has the resolution \"", recortado(resolucion),
                                     "\", which is not a width, an \"x\" and a height"));
    return {w, h};
}

// The exception ends up in leerRespuestaDatosApp(), which turns its text into the reply's error.
JsonNode requerido(const JsonNode& reply, const char* key) {
    JsonNode node = reply.get(key);
    if (!node.exists()) throw std::runtime_error(str("the reply has no \"", key, "\""));
    return node;
}

InUbicacion ubicacionDesdeJson(const JsonNode& n) {
    std::string id = n.get("id_ubicacion", "").asString().value_or("");
    std::string tipo = n.get("nombre_ubicacion", "").asString().value_or("");
    // A missing resolution falls back to "0x0px" and gives 0 by 0, but one that is present and
    // cannot be read rejects the placement, and with it the whole list.
    auto [w, h] = leerResolucion(n.get("resolucion_ubicacion", "0x0px").asString().value_or(""), id);
    JsonNode redes = n.get("orden_redes");
    if (!redes.exists()) throw std::runtime_error(str("the placement \"", recortado(id), "\" has no \"orden_redes\""));
    std::optional<std::vector<std::string>> lista = PubliController::GetStringArray(redes);
    PubliController::Orden orden;
    // Without a list the order stays null. largo() counts that as 0, so the placement's walk ends
    // at its first step.
    if (lista) orden = std::make_shared<const std::vector<std::string>>(std::move(*lista));
    return InUbicacion(id, tipo, w, h, orden, n.get("descripcion", "").asString().value_or(""),
                       n.get("ignorarTiempos", false).asBool());
}

bool valido(int i, const std::vector<InUbicacion>& ubicaciones) {
    return i >= 0 && static_cast<std::size_t>(i) < ubicaciones.size();
}

std::size_t largo(const PubliController::Orden& orden) { return orden ? orden->size() : 0; }

// The order entry i of a table of the mediation, empty when there is none.
PubliController::Orden ordenEn(const std::vector<PubliController::Orden>& tabla, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < tabla.size() ? tabla[static_cast<std::size_t>(i)] : nullptr;
}

// A failing controller is logged and the request ends; the game goes on.
template <class Call>
void pedirAlControlador(InControladorRedParent& controlador, const char* peticion, Call call) {
    // Only exceptions derived from std::exception stop here. The walk position has already moved
    // on, so the next step for the placement asks the following network, not the failed one again.
    try {
        call();
    } catch (const std::exception& ex) {
        Log::error(str("aaa PubliController: la red ", controlador.red, " ha fallado en ", peticion, ": ", ex.what()));
    }
}

std::int64_t segundosDelSistema() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// Puts the statics defined above back to their starting values. Members of a mediation object that
// still exists, such as its order tables, are not touched.
void PubliController::resetClassState() {
    // The network controllers first: their SDKs' threads stop before the mediation goes.
    InAdmobController::resetClassState();
    InKestrelAdsController::resetClassState();
    InNuestraController::resetClassState();  // and the campaigns' test draw
    ControladorIncentivado::_Instance = nullptr;
    inicializarPopupGDPR = nullptr;
    publiController = nullptr;
    manejadoresRedes.reset();
    for (const Formato& f : formatos()) {
        f.ubicaciones->clear();
        f.indices->clear();
    }
    pais = kLocaleDesconocido;
    idioma = kLocaleDesconocido;
    inicializado = false;
    tiempo_ultimo_inter = 0;
}

// Has to run before start(), which builds the tables and the request address from these values.
// Each default order is one text per placement with the network keys joined by "-", while each
// scene list is a single text with names joined by ",".
void PubliController::aplicarAjustes(const AppConfig& config) {
    servidorPubli = config.string("adServer");
    usuarioPubli = config.string("adUser");
    idApp = config.integer("idApp");
    versionApp = config.string("versionApp");
    ordenPorDefectoBanners = config.stringList("mediation.ordenPorDefectoBanners");
    ordenPorDefectoInters = config.stringList("mediation.ordenPorDefectoInters");
    ordenPorDefectoIncentivados = config.stringList("mediation.ordenPorDefectoIncentivados");
    ordenPorDefectoNativos = config.stringList("mediation.ordenPorDefectoNativos");
    escenasConBanners = config.string("mediation.escenasConBanners");
    escenasSinInters = config.string("mediation.escenasSinInters");
}

void PubliController::awake() {
    // The first object to wake up stays the mediation. A later one does not replace it, and the
    // static methods keep working on the first.
    if (!publiController) publiController = this;
}

void PubliController::start() {
    Log::info("aaa PubliController-110: Start()");
    // The flag is static, so a second mediation object leaves here without tables, a fetch or a
    // scene subscription of its own.
    if (inicializado) return;
    Log::info("aaa PubliController-1: Start()");
    inicializado = true;
    world().dontDestroyOnLoad(gameObject());
    // The defaults come before the fetch and the scene subscription, so a request made while the
    // reply is on its way finds tables of the right length.
    inicializarVariablesPorDefecto();
    startCoroutine(leerDatosApp());
    world().scenes().sceneLoaded.subscribe(Delegate<const std::string&>::bind(this, &PubliController::OnSceneLoaded));
    // Marks this object as the subscribed one; an object that left start() early has nothing to
    // unsubscribe in onDestroy().
    escuchaEscenas_ = true;
}

void PubliController::onDestroy() {
    // The scene manager outlives this object; a stale handler there would be called later.
    if (escuchaEscenas_)
        world().scenes().sceneLoaded.unsubscribe(
            Delegate<const std::string&>::bind(this, &PubliController::OnSceneLoaded));
    escuchaEscenas_ = false;
}

void PubliController::inicializarVariablesPorDefecto() {
    for (const Formato& f : formatos()) {
        // The number of default texts fixes how many placements a format has. The reply can
        // replace these slots but not add any, since indiceValido() checks its indexes against
        // this length.
        std::size_t n = (this->*f.porDefecto).size();
        f.indices->assign(n, 0);
        f.ubicaciones->assign(n, InUbicacion());
    }
    pais = getPaisAndroid();
    idioma = getIdiomaAndroid();
    Log::info(str("aaa: ", pais, " - ", idioma));
    for (const Formato& f : formatos()) {
        const std::vector<std::string>& defectos = this->*f.porDefecto;
        std::vector<Orden>& tabla = this->*f.orden;
        tabla.assign(defectos.size(), nullptr);
        for (std::size_t k = 0; k < defectos.size(); ++k) {
            // The table and the placement share this one list. The id carries k + 1 because
            // getIndiceUbicacion() subtracts 1: k = 0 gives an id ending in "-1", which reads back
            // as index 0.
            tabla[k] = std::make_shared<const std::vector<std::string>>(dividirRedes(defectos[k]));
            (*f.ubicaciones)[k] =
                InUbicacion(str(f.prefijoId, k + 1), f.tipo, f.w, f.h, tabla[k], f.descripcion, false);
        }
    }
}

std::string PubliController::getPaisAndroid() {
    try {
        DeviceBridge* bridge = world().service<DeviceBridge>();
        // Throwing sends a missing bridge down the same path as a failing one: the text is logged
        // and the country becomes "00".
        if (!bridge) throw std::runtime_error("there is no device bridge");
        return upperAscii(dosCaracteres(bridge->country()));
    } catch (const std::exception& ex) {
        Log::info(str("aaa: 1654781", ex.what()));
        return kLocaleDesconocido;
    }
}

std::string PubliController::getIdiomaAndroid() {
    try {
        DeviceBridge* bridge = world().service<DeviceBridge>();
        if (!bridge) throw std::runtime_error("there is no device bridge");
        return lowerAscii(dosCaracteres(bridge->displayLanguage()));
    } catch (const std::exception& ex) {
        Log::info(str("aaa: 1654782", ex.what()));
        return kLocaleDesconocido;
    }
}

std::string PubliController::urlDatosApp() const {
    // Encoded so that a setting cannot add query parameters of its own.
    return str(servidorPubli, "get_app_cliente?id=", idApp, "&version=", percentEncode(versionApp),
               "&user=", percentEncode(usuarioPubli));
}

// Waits for the reply, reads it in a background task, then applies the result. Without an HTTP
// client the body stays empty, which fails as too short, so the usual error is logged and no
// network is set up.
Routine PubliController::leerDatosApp() {
    std::string body;
    if (HttpClient* http = world().service<HttpClient>()) {
        HttpResponse respuesta = co_await http->get(urlDatosApp());
        body = std::move(respuesta.body);
    } else {
        Log::error("aaa PubliController: no HTTP client; the ad configuration cannot be fetched");
    }
    // A reply may be as large as the HTTP client's cap; reading it costs no frame.
    BackgroundTask<RespuestaDatosApp> lectura([body = std::move(body)] { return leerRespuestaDatosApp(body); });
    // The lambda may refer to lectura because the task lives in the coroutine's frame across the
    // wait. Tables and controllers change only after take(), never inside the background task.
    co_await until([&lectura] { return lectura.ready(); });
    aplicarRespuestaDatosApp(lectura.take());
}

bool PubliController::procesarDatosApp(const std::string& body) {
    // Does in one blocking call what leerDatosApp() does once it has the body; false means that
    // the networks were not set up.
    return aplicarRespuestaDatosApp(leerRespuestaDatosApp(body));
}

// Works only on its argument and its result, so it can run in the background task. Fields are
// filled as they are read, so a failure keeps the earlier ones beside the error: a reply without
// "ubicaciones" still delivers its pacing and categories.
PubliController::RespuestaDatosApp PubliController::leerRespuestaDatosApp(const std::string& body) {
    RespuestaDatosApp leida;
    try {
        // Intended: the server wraps the object in one character at each end, which is dropped
        // unread, whatever it is; an unwrapped object therefore loses its braces.
        std::optional<std::string_view> objeto = sinEnvoltorio(body);
        if (!objeto)
            throw std::runtime_error(str("the reply body has ", body.empty() ? 0 : 1,
                                         " character(s), too few to hold a wrapped object"));
        std::string error;
        std::optional<JsonNode> reply = JsonNode::parse(*objeto, error);
        if (!reply) throw std::runtime_error("the reply is not JSON: " + error);
        // "id" and "nombre" are part of the reply but nothing here uses them.
        leida.tiempoEntreInter = reply->get("tiempo_entre_inter", kSegundosEntreInterstitials).asInt();
        // A missing key is an error, but an empty list or a lone 0 gives none, and
        // aplicarRespuestaDatosApp() then leaves the current table in place.
        leida.tiempos_entre_inters = GetIntArray(requerido(*reply, "tiempo_entre_inters"));
        leida.categories = GetStringArray(requerido(*reply, "categories"));
        std::optional<std::vector<InUbicacion>> ubicaciones = GetUbicacionesFromJson(requerido(*reply, "ubicaciones"));
        // Pacing and categories may be empty, placements may not: without them the reply counts as
        // failed and no controller is set up.
        if (!ubicaciones) throw std::runtime_error("\"ubicaciones\" holds no placement");
        leida.ubicaciones = std::move(ubicaciones);
    } catch (const std::exception& ex) {
        leida.error = ex.what();
    }
    return leida;
}

bool PubliController::aplicarRespuestaDatosApp(RespuestaDatosApp respuesta) {
    // Pacing and categories are taken over even when the reply carries an error; only the set-up
    // of the networks depends on there being none.
    if (respuesta.tiempoEntreInter) tiempoEntreInterstitials = *respuesta.tiempoEntreInter;
    if (respuesta.tiempos_entre_inters) tiempos_entre_inters = std::move(*respuesta.tiempos_entre_inters);
    if (respuesta.categories) categories = std::move(*respuesta.categories);
    try {
        if (respuesta.ubicaciones) {
            // Both passes check the same indexes, so an index out of range throws in the first
            // one, before any placement is replaced. Orders assigned ahead of it in that pass
            // stay.
            asignarOrdenRedesEnUbicaciones(*respuesta.ubicaciones);
            colocarUbicaciones(*respuesta.ubicaciones);
        }
    } catch (const std::exception& ex) {
        respuesta.error = ex.what();
    }
    if (!respuesta.error.empty()) {
        Log::error(str("aaa PubliController: Error leyendo los datos de la app, no se inicializan las redes: ",
                       respuesta.error));
        return false;
    }
    inicializarControladoresRedes();
    return true;
}

std::optional<std::vector<int>> PubliController::GetIntArray(const JsonNode& node) {
    if (!node.exists()) throw std::runtime_error("no node where a list of numbers was expected");
    // Separates an empty list, which gives none, from a missing node, which throws. [0] also gives
    // none further down, while [0, 30] is kept as it stands.
    if (node.count() < 1) return std::nullopt;
    std::vector<int> out;
    for (const JsonNode& child : node.children()) out.push_back(child.asInt());
    if (out.size() == 1 && out[0] == 0) return std::nullopt;  // intended: a lone 0 is no list
    return out;
}

std::optional<std::vector<std::string>> PubliController::GetStringArray(const JsonNode& node) {
    if (!node.exists()) throw std::runtime_error("no node where a list of texts was expected");
    if (node.count() < 1) return std::nullopt;
    std::vector<std::string> out;
    std::vector<JsonNode> children = node.children();
    // A null element reads as no text, kept as the empty key; only a lone "" gives no list.
    for (const JsonNode& child : children) out.push_back(child.asString().value_or(""));
    // The text alone cannot tell null from "" any more, since value_or() made both empty, so the
    // node itself is asked.
    if (out.size() == 1 && out[0].empty() && !children[0].isNull()) return std::nullopt;
    return out;
}

// A single placement that cannot be read throws out of the loop, so the caller gets the complete
// list or nothing.
std::optional<std::vector<InUbicacion>> PubliController::GetUbicacionesFromJson(const JsonNode& node) {
    if (!node.exists()) throw std::runtime_error("no node where a list of placements was expected");
    if (node.count() < 1) return std::nullopt;
    std::vector<InUbicacion> out;
    for (const JsonNode& child : node.children()) out.push_back(ubicacionDesdeJson(child));
    return out;
}

namespace {

// The placement's index within its format, or a failure that stops the configuration.
std::size_t indiceValido(const InUbicacion& ub, const Formato& f) {
    // An id without a readable number gives -1 and fails the same check as a number that is too
    // high. With two default banners, "Banner-2" gives index 1 and passes, while "Banner-3" gives
    // 2 and throws.
    int indice = ub.getIndiceUbicacion();
    if (!valido(indice, *f.ubicaciones))
        throw std::runtime_error(str("the placement \"", recortado(ub.id), "\" of format ", f.nombre, " has the index ", indice,
                                     ", outside the ", f.ubicaciones->size(), " placement(s) of its format"));
    return static_cast<std::size_t>(indice);
}

}  // namespace

// The index is checked against the placements but used on the order table; this holds because the
// defaults give both the same length. Of two placements with the same index, the later one wins.
void PubliController::asignarOrdenRedesEnUbicaciones(const std::vector<InUbicacion>& ubs) {
    for (const InUbicacion& ub : ubs)
        if (const Formato* f = formatoDe(ub.tipo)) (this->*f->orden)[indiceValido(ub, *f)] = ub.orden;
}

// Slots that the reply does not name keep their default placement, and walk positions are left as
// they are.
void PubliController::colocarUbicaciones(const std::vector<InUbicacion>& ubs) {
    for (const InUbicacion& ub : ubs)
        if (const Formato* f = formatoDe(ub.tipo)) (*f->ubicaciones)[indiceValido(ub, *f)] = ub;
}

void PubliController::inicializarControladoresRedes() {
    // Creates all entries as null up front, so position i keeps matching controladoresRedes[i]
    // even when one of them fails.
    manejadoresRedes.emplace(controladoresRedes.size());
    for (std::size_t i = 0; i < controladoresRedes.size(); ++i) {
        try {
            GameObject* objeto = controladoresRedes[i].get();
            if (!objeto) throw std::runtime_error(str("the network controller object ", i, " is missing"));
            auto* controlador = objeto->getComponent<InControladorRedParent>();
            if (!controlador)
                throw std::runtime_error(str("the object \"", objeto->name(), "\" carries no network controller"));
            (*manejadoresRedes)[i] = controlador;
            // The controller is stored before its set-up runs, so one whose set-up throws stays in
            // the list and is still found by name. The catch is inside the loop, so the next
            // controller gets its turn.
            controlador->inicializar(*this);
        } catch (const std::exception& ex) {
            Log::error(str("aaa PubliController-110: Error en Controladores Redes, no se puede cargar el InControladorRed. ",
                           ex.what()));
        }
    }
    // The consent hook is optional and runs after every controller has been tried, whether or not
    // their set-up succeeded.
    if (!inicializarPopupGDPR) return;
    try {
        inicializarPopupGDPR();
    } catch (const std::exception& ex) {
        Log::error(str("aaa PubliController: the consent popup could not be prepared: ", ex.what()));
    }
}

Ref<InControladorRedParent> PubliController::getControladorRed(const std::string& red) {
    Log::info("aaa PubliController-142: Obteniendo el controlador para la red: " + red);
    try {
        if (!manejadoresRedes) throw std::runtime_error("the network controllers are not set up yet");
        // Both sides are lowered, so the case used in the orders and in the controllers' names
        // does not matter.
        std::string buscada = lowerAscii(red);
        for (std::size_t i = 0; i < manejadoresRedes->size(); ++i) {
            InControladorRedParent* controlador = (*manejadoresRedes)[i].get();
            // Entries are searched in order, and a null one reached before a match ends the search
            // as an error. Callers get null for that just as for an unknown network.
            if (!controlador) throw std::runtime_error(str("the network controller at position ", i, " is missing"));
            if (lowerAscii(controlador->red) == buscada) return controlador;
        }
    } catch (const std::exception& ex) {
        Log::error(str("aaa PubliController-153: Error obteniendo el controlador para la red: ", ex.what()));
        return nullptr;
    }
    Log::info("aaa PubliController-123: No hay ningún manejador de red para " + red);
    return nullptr;
}

// "a-b" gives the keys "a" and "b". An empty text gives one empty key, not an empty order.
std::vector<std::string> PubliController::dividirRedes(const std::string& redesRaw) { return dividir(redesRaw, '-'); }

std::int32_t PubliController::Time_now() {
    // Follows the game's clock while there is a mediation object and falls back on the system
    // clock otherwise.
    std::int64_t seconds = publiController ? publiController->world().clock().now() : segundosDelSistema();
    auto now = static_cast<std::int32_t>(seconds);  // intended: 32 bits, as the pacing clock holds
    // The subtraction is done in 64 bits, so two far-apart 32-bit values cannot overflow it.
    Log::info(str("aaa Tiempo desde ultimo inter: ", static_cast<std::int64_t>(now) - tiempo_ultimo_inter));
    return now;
}

namespace {

template <class Args>
Args argumentos(const std::string& red) {
    Args args;
    args.setRed(red);
    return args;
}

// What a failing handler does to the raise: it passes back to the reporting controller (the
// loaded and reward events), or it ends that raise quietly (the closing and interstitial
// events).
enum class FalloDeManejador { VuelveAlControlador, TerminaElAviso };

// The shared path of the static reports. The events are members, so without a current object there
// is nothing to raise and the report is only logged.
template <class Args>
void avisar(const char* entrada, const std::string& red, Event<PubliController*, const Args&> PubliController::*evento,
            FalloDeManejador fallo) {
    Log::info(str("aaa PubliController: ", entrada, " de la red ", red));
    PubliController* pc = PubliController::publiController.get();
    if (!pc) {
        Log::error(str("aaa PubliController: ", entrada, " without a mediation object; the event is lost"));
        return;
    }
    // Raised outside the try block, so an exception from a subscriber reaches the controller that
    // made the report. The mediation itself is passed as the sender.
    if (fallo == FalloDeManejador::VuelveAlControlador) return (pc->*evento).raise(pc, argumentos<Args>(red));
    try {
        (pc->*evento).raise(pc, argumentos<Args>(red));
    } catch (...) {
    }
}

}  // namespace

void PubliController::IncentivadoCargado(const std::string& red) {
    avisar("IncentivadoCargado", red, &PubliController::OnIncentivadoCargado, FalloDeManejador::VuelveAlControlador);
}

void PubliController::RecompensaIncentivado(const std::string& red) {
    avisar("RecompensaIncentivado", red, &PubliController::DarRecompensaIncentivado,
           FalloDeManejador::VuelveAlControlador);
}

void PubliController::IncentivadoCerrado(const std::string& red) {
    avisar("IncentivadoCerrado", red, &PubliController::OnIncentivadoCerrado, FalloDeManejador::TerminaElAviso);
}

void PubliController::InterstitialOpened(const std::string& red) {
    avisar("InterstitialOpened", red, &PubliController::OnInterstitialOpened, FalloDeManejador::TerminaElAviso);
}

void PubliController::InterstitialCerrado(const std::string& red) {
    avisar("InterstitialCerrado", red, &PubliController::OnInterstitialClosed, FalloDeManejador::TerminaElAviso);
}

namespace {

// A new request restarts the placement's walk; an invalid index is left to the walk step.
void reiniciarCascada(const Formato& f, int i) {
    if (valido(i, *f.ubicaciones)) (*f.indices)[static_cast<std::size_t>(i)] = 0;
}

// One waterfall step of format `f`: the next network of placement `indice` is asked.
// `mediacion` holds the order table (none: every order is empty).
void pasoDeCascada(const Formato& f, const PubliController* mediacion, int indice) {
    const Cascada& c = f.cascada;
    if (!valido(indice, *f.ubicaciones)) {
        Log::info(str("aaa: El ", c.nombre, " ", indice, " que estás intentando cargar no existe."));
        return;
    }
    auto i = static_cast<std::size_t>(indice);
    // The position advances before the order is looked at, so every call uses up one entry, even
    // if its network is unknown or fails. With the order a, b the first call takes a, the second
    // b, and the third finds 2 against a length of 2 and ends the walk.
    auto pos = static_cast<std::size_t>((*f.indices)[i]++);
    static const std::vector<PubliController::Orden> ninguna;
    PubliController::Orden deTabla = ordenEn(mediacion ? mediacion->*f.orden : ninguna, indice);
    // Interstitials and rewarded videos take the key from the placement, yet the table still
    // limits them: three keys in the placement and two in the table end the walk at position 2.
    PubliController::Orden orden = c.claveDeLaUbicacion ? (*f.ubicaciones)[i].orden : deTabla;
    if (pos >= largo(orden) || pos >= largo(deTabla)) {
        Log::info(str("aaa: La cascada ha terminado sin poder cargar ningún ", c.nombre));
        return;
    }
    const std::string clave = (*orden)[pos];
    Ref<InControladorRedParent> controlador = PubliController::getControladorRed(clave);
    // checkBanner() is asked last, and only for a format bound to banner scenes, because it logs
    // on each call. A controller found outside such a scene falls through to the no-controller
    // line.
    if (controlador && (!c.soloEnEscenasConBanners || (mediacion && mediacion->checkBanner()))) {
        Log::info(c.lanzando + controlador->red);
        pedirAlControlador(*controlador, c.peticion, [&] { (controlador.get()->*c.mostrar)(indice); });
        return;
    }
    // The step ends here without trying the next key. Moving on takes another cargarSiguiente call
    // for the same placement.
    Log::info(c.sinControlador + clave);
}

}  // namespace

// Starts over at the first network, whereas calling cargarSiguienteBanner() directly goes on from
// where the placement's walk stands.
void PubliController::cargarBanner(int i) {
    Log::info(str("aaa PubliController-290: Cargando Banner ", i));
    reiniciarCascada(formatos()[kBanner], i);
    cargarSiguienteBanner(i);
}

void PubliController::cargarSiguienteBanner(int indice_banner) {
    pasoDeCascada(formatos()[kBanner], this, indice_banner);
}

void PubliController::cargarSiguienteInter(int indice_inter) {
    // The order table comes from the current mediation object; with none the table counts as empty
    // and the walk ends at once.
    pasoDeCascada(formatos()[kInter], publiController.get(), indice_inter);
}

void PubliController::cargarSiguienteIncentivado(int indice_incentivado) {
    pasoDeCascada(formatos()[kIncentivado], publiController.get(), indice_incentivado);
}

void PubliController::mostrarIncentivado(int i) {
    Log::info(str("aaa: Mostrando Incentivado ", i));
    reiniciarCascada(formatos()[kIncentivado], i);
    cargarSiguienteIncentivado(i);
}

void PubliController::cargarInter(int i) {
    Log::info(str("aaa11: Cargando Inter ", i));
    // A bad index goes straight to the step, which logs it. It must not reach the lookup in
    // ubicacionesInters below, nor move the clock.
    if (!valido(i, ubicacionesInters)) {
        cargarSiguienteInter(i);
        return;
    }
    PubliController* pc = publiController.get();
    if (!pc) {
        Log::error("aaa PubliController: an interstitial was asked for without a mediation object");
        return;
    }
    // Comes before the pacing check, so a refused request restarts the placement's walk as well.
    reiniciarCascada(formatos()[kInter], i);
    std::int32_t now = Time_now();
    // A placement with ignorarTiempos skips the gap, leaves the clock alone and uses up no entry
    // of the gap table.
    if (!ubicacionesInters[static_cast<std::size_t>(i)].ignorarTiempos) {
        if (!pc->admitirInter(now)) return;
        // The clock moves on admission, not on display, so a walk that finds no network still
        // starts a new gap.
        tiempo_ultimo_inter = now;
    }
    cargarSiguienteInter(i);
}

// Takes the gaps from the table one by one, then falls back on tiempoEntreInterstitials. With the
// table 30, 60, a request after 30 seconds is refused and one after 31 admitted; the next must
// wait more than 60, and later ones use the single value.
bool PubliController::admitirInter(std::int32_t now) {
    std::int64_t desdeUltimo = static_cast<std::int64_t>(now) - tiempo_ultimo_inter;
    bool porTabla = tiempos_entre_inters && static_cast<std::size_t>(indice_tiempos_entre_inters) <
                                                tiempos_entre_inters->size() && indice_tiempos_entre_inters >= 0;
    int gap = porTabla ? (*tiempos_entre_inters)[static_cast<std::size_t>(indice_tiempos_entre_inters)]
                       : tiempoEntreInterstitials;
    if (desdeUltimo <= gap) return false;  // intended: strictly more than the gap admits
    // Only an admitted request uses up a table entry; a refused one meets the same gap again.
    if (porTabla) ++indice_tiempos_entre_inters;
    return true;
}

void PubliController::mostrarInter(int i) { cargarInter(i); }

void PubliController::ClickMoreApps(int i) {
    // The clock is put back afterwards, so this interstitial does not delay the next one. The gap
    // still applies to the request itself, and a table entry it used stays used.
    std::int32_t reloj = tiempo_ultimo_inter;
    cargarInter(i);
    tiempo_ultimo_inter = reloj;
}

void PubliController::cargarIncentivado() {
    Log::info("aaa PubliController-82: cargarIncentivado() ");
    PubliController* pc = publiController.get();
    if (!pc) {
        Log::error("aaa PubliController: cargarIncentivado() without a mediation object");
        return;
    }
    // Loops over the configured objects, not the set-up controllers, so a call before set-up logs
    // one error for each network. The try block is inside the loop, so a network that fails does
    // not keep the others from preloading.
    for (std::size_t i = 0; i < pc->controladoresRedes.size(); ++i) {
        try {
            if (!manejadoresRedes) throw std::runtime_error("the network controllers are not set up yet");
            InControladorRedParent* controlador = i < manejadoresRedes->size() ? (*manejadoresRedes)[i].get() : nullptr;
            if (!controlador) throw std::runtime_error(str("the network controller at position ", i, " is missing"));
            controlador->cargarIncentivado();
        } catch (const std::exception& ex) {
            Log::error(str("aaa PubliController-91: Error en Controladores Redes, no se puede cargar el Incentivado. ",
                           ex.what(), "con la red num ", i));
        }
    }
}

void PubliController::OcultarBanners() {
    try {
        if (!manejadoresRedes) return;
        for (const Ref<InControladorRedParent>& controlador : *manejadoresRedes) {
            // A null entry ends the loop just as an exception does, so controllers after it are
            // not asked to hide.
            if (!controlador) return;
            controlador->ocultarBanner();
        }
    } catch (const std::exception&) {
        // The first failure ends the hiding; the rest keep their banners until the next load.
    }
}

// Names are compared whole and untrimmed: the setting "Menu,Juego" matches the scene "Juego",
// while "Menu, Juego" holds " Juego" and does not.
bool PubliController::checkBanner() const {
    const std::string& escena = world().scenes().activeScene();
    std::vector<std::string> partes = dividir(escenasConBanners, ',');
    Log::info("auxConBanner sceneName " + escena);
    for (const std::string& parte : partes) {
        Log::info("auxConBanner " + parte);
        if (parte == escena) return true;
    }
    return false;
}

void PubliController::OnSceneLoaded(const std::string& scene) {
    // Hiding comes first; the other way round it would also hide the banner just requested for the
    // new scene.
    OcultarBanners();
    for (const std::string& parte : dividir(escenasConBanners, ','))
        if (parte == scene) cargarBanner(0);
    for (const std::string& parte : dividir(escenasSinInters, ','))
        if (parte == scene) return;
    // Reached only in scenes that escenasSinInters does not name, and still subject to the pacing
    // in cargarInter().
    cargarInter(0);
}

}  // namespace hoyo

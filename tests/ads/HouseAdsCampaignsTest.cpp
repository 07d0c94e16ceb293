/*
 * Checks how house-ad campaigns travel from a JSON reply to a creative and its page address, and
 * how the campaign request itself is built. The first tests feed literal replies to the static
 * decoders and compare short text summaries. The next ones set the list and cursor of a controller
 * by hand and search it, or build addresses from static identity values. The last group runs the
 * whole path: a loopback server answers the configuration and campaign requests while frames are
 * stepped until the controller has a result. Much of the state is static, so the fixtures reset it
 * around each test, and values must be set after that reset.
 */
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "AdsFixture.h"
#include "ads/networks/InNuestraController.h"
#include "analytics/InAnaliticaController.h"
#include "platform/json/JsonNode.h"

namespace hoyo::test {
namespace {

using Formato = InNuestraController::Formato;
using Motivo = InNuestraController::Motivo;

// A text that does not parse records a test failure with the parser's message, then yields a
// default JsonNode, so the caller still reaches its own expectation instead of stopping here.
JsonNode parsed(const std::string& text) {
    std::string error;
    std::optional<JsonNode> node = JsonNode::parse(text, error);
    EXPECT_TRUE(node) << error;
    return node ? *node : JsonNode();
}

// "id/id_app/banners,inters,nativos,incentivados of recursos" per slot, "-" for an empty one.
std::string resumen(const std::optional<InNuestraController::ListaCampanyas>& lista) {
    // Keeps "no list at all" apart from a list whose slots are all empty, which would read "- -"
    // for two campaigns.
    if (!lista) return "absent";
    std::string out;
    for (const std::optional<InCampanya>& slot : *lista) {
        if (!out.empty()) out += " ";
        if (!slot) {
            out += "-";
            continue;
        }
        // Each comparison adds 0 or 1. The match is exact, so a tipo such as "banner" or "Banner "
        // raises none of the four counts and shows up in the total after the colon alone.
        int b = 0, i = 0, n = 0, r = 0;
        for (const InCampanya::Recurso& rec : slot->getRecursos()) {
            b += rec->tipo == "Banner";
            i += rec->tipo == "Interstitial";
            n += rec->tipo == "Nativo";
            r += rec->tipo == "Incentivado";
        }
        // The four counts are written without separators, so they can be read while each stays
        // below ten: two banners and one of each other format out of five creatives give "2111:5".
        out += str(slot->id, "/", slot->id_app, "/", b, i, n, r, ":", slot->getRecursos().size());
    }
    return out;
}

// Builds the JSON text of one campaign. Both arguments are raw JSON: fields holds ready members,
// and tipos holds values with their quotes, split at each comma, so a tipo must not contain one.
// The text "Banner","Nativo" gives two creatives that differ in tipo alone; an empty tipos gives
// an empty recursos array.
std::string campanya(const std::string& fields, const std::string& tipos = R"("Banner")") {
    std::string recursos;
    for (std::size_t at = 0; at < tipos.size();) {
        std::size_t end = tipos.find(',', at);
        // The last piece has no comma after it, so it runs to the end of the text; at then becomes
        // size + 1 and the loop stops.
        if (end == std::string::npos) end = tipos.size();
        if (!recursos.empty()) recursos += ",";
        recursos += R"({"id": "r", "url": "https://h/p.html", "tipo": )" + tipos.substr(at, end - at) +
                    R"(, "plataforma": "Android"})";
        at = end + 1;
    }
    // The separating comma is left out when there are no fields, since a leading comma would make
    // the object invalid JSON.
    return "{" + fields + (fields.empty() ? "" : ", ") + R"("recursos": [)" + recursos + "]}";
}

// The expected text is in the notation of resumen, one entry per slot.
struct DecodeCase {
    const char* name;
    std::string reply;
    std::string expected;
};

// The cases pin down the defaults and the stopping rule. A missing _id reads "0", a missing id_app
// -1, but a null id_app 0, and a text is cut to its whole part, so "12.9" gives 12. The first
// campaign without usable recursos empties its own slot and all later ones, while the list keeps
// its length: a good, an empty and a good campaign give "a/1/1000:1 - -".
TEST(HouseAdsDecoding, RepliesGiveTheCampaignSlotsTheirRulesSay) {
    const std::vector<DecodeCase> cases = {
        {"empty body", "", "absent"},
        {"empty array", "[]", "absent"},
        {"empty object", "{}", "absent"},
        {"a number", "7", "absent"},
        {"one campaign", "[" + campanya(R"("_id": "c1", "id_app": 3)") + "]", "c1/3/1000:1"},
        {"no _id", "[" + campanya(R"("id_app": 3)") + "]", "0/3/1000:1"},
        {"numeric _id", "[" + campanya(R"("_id": 55, "id_app": 3)") + "]", "55/3/1000:1"},
        {"no id_app", "[" + campanya(R"("_id": "c")") + "]", "c/-1/1000:1"},
        {"id_app as text 12", "[" + campanya(R"("_id": "c", "id_app": "12")") + "]", "c/12/1000:1"},
        {"id_app as text 12.9", "[" + campanya(R"("_id": "c", "id_app": "12.9")") + "]", "c/12/1000:1"},
        {"id_app as text doce", "[" + campanya(R"("_id": "c", "id_app": "doce")") + "]", "c/0/1000:1"},
        {"id_app null", "[" + campanya(R"("_id": "c", "id_app": null)") + "]", "c/0/1000:1"},
        {"every format in reply order",
         "[" + campanya(R"("_id": "c", "id_app": 1)", R"("Interstitial","Banner","Nativo","Incentivado","Banner")") + "]",
         "c/1/2111:5"},
        {"tipo in lower case or with a blank belongs to no format",
         "[" + campanya(R"("_id": "c", "id_app": 1)", R"("banner","Banner ","Video")") + "]", "c/1/0000:3"},
        {"second of three has empty recursos",
         "[" + campanya(R"("_id": "a", "id_app": 1)") + R"(, {"_id": "b", "recursos": []}, )" +
             campanya(R"("_id": "c", "id_app": 3)") + "]",
         "a/1/1000:1 - -"},
        {"first has no recursos", R"([{"_id": "a"}, )" + campanya(R"("_id": "b")") + "]", "- -"},
        {"recursos null", "[" + campanya(R"("_id": "a")") + R"(, {"_id": "b", "recursos": null}])", "a/-1/1000:1 -"},
        {"recursos a text", "[" + campanya(R"("_id": "a")") + R"(, {"_id": "b", "recursos": "x"}])", "a/-1/1000:1 -"},
        {"recursos as an object of creatives",
         R"([{"_id": "a", "recursos": {"x": {"tipo": "Banner"}, "y": {"tipo": "Incentivado"}}}])", "a/-1/1001:2"},
        {"campaigns as an object's members",
         R"({"uno": )" + campanya(R"("_id": "a")") + R"(, "dos": )" + campanya(R"("_id": "b")") + "}",
         "a/-1/1000:1 b/-1/1000:1"},
        {"a campaign that is no object", R"([5, )" + campanya(R"("_id": "b")") + "]", "- -"},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resumen(InNuestraController::GetCampanyasFromJson(parsed(c.reply))), c.expected);
    }
    // A default node, which no text was parsed into, counts as no list here; the creative decoder
    // throws on the same input.
    EXPECT_EQ(resumen(InNuestraController::GetCampanyasFromJson(JsonNode())), "absent");
}

// An element that is no object, such as 12 or null, still takes its place in the list with four
// empty texts, so positions match the reply. A number is kept as its text: id 9 becomes "9".
TEST(HouseAdsDecoding, CreativesKeepTheirTextsAndMissingOnesAreEmpty) {
    std::optional<std::vector<InRecurso>> recursos = InNuestraController::GetRecursosFromJson(
        parsed(R"([{"id": 9, "url": "https://h/a b.html?x=1", "tipo": "Banner", "plataforma": "Android"},
                   {"tipo": "Nativo"}, 12, null])"));
    ASSERT_TRUE(recursos);
    ASSERT_EQ(recursos->size(), 4u);
    const std::vector<std::vector<std::string>> expected = {
        {"9", "https://h/a b.html?x=1", "Banner", "Android"}, {"", "", "Nativo", ""}, {"", "", "", ""}, {"", "", "", ""}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const InRecurso& r = (*recursos)[i];
        EXPECT_EQ((std::vector<std::string>{r.id, r.url, r.tipo, r.plataforma}), expected[i]) << "creative " << i;
    }
    // An empty array and a plain number mean no creatives and give an absent list, while a default
    // node is a caller's error and throws. A campaign likewise refuses to be built without a
    // creative list.
    EXPECT_FALSE(InNuestraController::GetRecursosFromJson(parsed("[]")));
    EXPECT_FALSE(InNuestraController::GetRecursosFromJson(parsed("3")));
    EXPECT_THROW(InNuestraController::GetRecursosFromJson(JsonNode()), std::invalid_argument);
    EXPECT_THROW(InCampanya("c", 1, std::nullopt), std::invalid_argument);
}

class HouseAdsDraw : public ::testing::Test {
protected:
    void TearDown() override { PubliController::resetClassState(); }
};

TEST_F(HouseAdsDraw, EachCreativeOfAFormatCanBeDrawnAndOneIsAlwaysThatOne) {
    InCampanya c("c", 1,
                 std::vector<InRecurso>{{"b1", "u1", "Banner", ""}, {"b2", "u2", "Banner", ""}, {"i1", "u3", "Interstitial", ""}});
    std::vector<std::size_t> asked;
    // The replacement draw sits in a static member and holds a reference to a local, so it has to
    // be taken out again before the test returns; the null assignment below does that. It notes
    // the request before answering, so the first call returns 1 and the second 0, which picks b2
    // and then b1.
    InCampanya::sorteo = [&asked](std::size_t n) {
        asked.push_back(n);
        return asked.size() % 2;  // 1, 0, 1, ...
    };
    EXPECT_EQ(c.getBanner()->id, "b2");
    EXPECT_EQ(c.getBanner()->id, "b1");
    // A format with a single creative is answered without a draw. Had it asked, the third answer
    // would have been 1, past the end of a one-entry list, and asked would hold a third number.
    EXPECT_EQ(c.getInter()->id, "i1");
    EXPECT_EQ(c.getNativo(), nullptr);
    EXPECT_EQ(c.getIncentivado(), nullptr);
    EXPECT_EQ(asked, (std::vector<std::size_t>{2, 2})) << "the draw is over the whole banner list";

    // The real generator reaches both banners (a miss in 400 draws has odds of 2^-399).
    InCampanya::sorteo = nullptr;
    int first = 0;
    for (int i = 0; i < 400; ++i) first += c.getBanner()->id == "b1";
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 400);
}

// Creative searches over a reply, for a controller on an object of its own.
class HouseAdsSearch : public ::testing::Test {
protected:
    void SetUp() override { PubliController::resetClassState(); }
    void TearDown() override { PubliController::resetClassState(); }
    // Each call makes another object with its own controller, so a case does not inherit the list
    // or cursor of the case before it. The world owns the controller; the reference is good while
    // the fixture lives.
    InNuestraController& controller() {
        return world.createObject("Nuestra").addComponent<InNuestraController>();
    }
    World world{WallClock::Mode::Manual};
};

// The searches of a case run in order on one controller, with one result for each, and cursorAfter
// is read once after the last.
struct SearchCase {
    const char* name;
    std::string reply;  // empty: no campaign list
    std::vector<Formato> searches;
    std::int32_t cursorBefore;
    std::vector<std::string> results;  // the supplying campaign's id, or the reason
    std::int32_t cursorAfter;
};

// The campaign and creative pointers are followed for Encontrado alone; the other reasons are
// turned to text without touching them. The return after the switch covers a value outside the
// enumeration.
std::string nombre(const InNuestraController::Busqueda& b) {
    switch (b.motivo) {
    case Motivo::Encontrado: return b.campanya->id + ":" + b.recurso->tipo;
    case Motivo::SinListaDeCampanyas: return "no list";
    case Motivo::HuecoVacio: return "empty slot";
    case Motivo::TodasProbadas: return "all tried";
    }
    return "?";
}

// A draw takes the campaign under the cursor and moves the cursor on, wrapping at the end, whether
// or not the format was found there. An empty slot ends the search at once and the cursor stays on
// it, so later searches of other formats end there too.
TEST_F(HouseAdsSearch, TheCursorMovesOnePerDrawAndEveryFormatSharesIt) {
    // Starting at 0, a banner search draws from c1, c2 and c3 in turn and moves the cursor 0, 1, 2
    // and back to 0, so the third campaign supplies it and the cursor looks untouched.
    const std::string onlyThirdHasBanners = "[" + campanya(R"("_id": "c1")", R"("Interstitial")") + "," +
                                            campanya(R"("_id": "c2")", R"("Incentivado")") + "," +
                                            campanya(R"("_id": "c3")", R"("Banner")") + "]";
    const std::string twoWithoutInters =
        "[" + campanya(R"("_id": "c1")") + "," + campanya(R"("_id": "c2")", R"("Incentivado")") + "]";
    const std::string thenEmpty =
        "[" + campanya(R"("_id": "c1")") + R"(, {"_id": "c2", "recursos": []}, )" + campanya(R"("_id": "c3")") + "]";
    const std::string allFormats =
        "[" + campanya(R"("_id": "c1")", R"("Banner","Interstitial","Incentivado")") + "," +
        campanya(R"("_id": "c2")", R"("Banner","Interstitial","Incentivado")") + "]";
    // Two results are easy to misread. When no campaign has the format, a search over two slots
    // from 0 leaves the cursor at 1, not back at 0. A cursor of 5 over two slots is reported as an
    // empty slot and is neither wrapped nor reset.
    const std::vector<SearchCase> cases = {
        {"only the third of three has banners", onlyThirdHasBanners, {Formato::Banner}, 0, {"c3:Banner"}, 0},
        {"two campaigns without interstitials", twoWithoutInters, {Formato::Interstitial}, 0, {"all tried"}, 1},
        {"the cursor on an empty slot stays there", thenEmpty,
         {Formato::Banner, Formato::Interstitial, Formato::Incentivado}, 1, {"empty slot", "empty slot", "empty slot"}, 1},
        {"a failed draw walks onto the empty slot", thenEmpty, {Formato::Interstitial, Formato::Banner}, 0,
         {"empty slot", "empty slot"}, 1},
        {"a cursor beyond the slots", allFormats, {Formato::Banner}, 5, {"empty slot"}, 5},
        {"before the reply", "", {Formato::Banner, Formato::Incentivado}, 1, {"no list", "no list"}, 1},
        {"the formats share one rotation", allFormats,
         {Formato::Banner, Formato::Interstitial, Formato::Incentivado, Formato::Banner}, 0,
         {"c1:Banner", "c2:Interstitial", "c1:Incentivado", "c2:Banner"}, 0},
        {"the campaign drawn from is reported, not the one under the cursor", twoWithoutInters,
         {Formato::Incentivado}, 0, {"c2:Incentivado"}, 0},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        InNuestraController& n = controller();
        // With an empty reply the list is left unset, which is the state before an answer has
        // come, and not a list with no slots.
        if (!c.reply.empty()) n.campanyas = InNuestraController::GetCampanyasFromJson(parsed(c.reply));
        n.indiceCampanya = c.cursorBefore;
        std::vector<std::string> results;
        for (Formato f : c.searches) results.push_back(nombre(n.buscarRecurso(f)));
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(n.indiceCampanya, c.cursorAfter);
    }
}

// Identity of the device and the app as the tracking query reads it.
class HouseAdsAddresses : public HouseAdsSearch {
protected:
    // The base set-up clears the mediation's statics, so these values have to follow it. The
    // version holds a blank and an ampersand to show that values enter the query as they are. Two
    // interstitial placements against one of each other format make index 1 valid for
    // interstitials alone.
    void SetUp() override {
        HouseAdsSearch::SetUp();
        InAnaliticaController::resetClassState();
        InAnaliticaController::IDApp = 17;
        InAnaliticaController::Version = "1.2 beta&x";
        InAnaliticaController::id_telefono = "abc123";
        PubliController::idioma = "es";
        PubliController::pais = "ES";
        PubliController::ubicacionesBanners = {InUbicacion("B-1", "Banner", 728, 90, nullptr, "", false)};
        PubliController::ubicacionesInters = {InUbicacion("I-1", "Interstitial", 720, 1080, nullptr, "", false),
                                              InUbicacion("I-2", "Interstitial", 720, 1080, nullptr, "", false)};
        PubliController::ubicacionesIncentivados = {InUbicacion("R-1", "Incentivado", 720, 1080, nullptr, "", false)};
    }
    void TearDown() override {
        InAnaliticaController::resetClassState();
        HouseAdsSearch::TearDown();
    }
};

struct AddressCase {
    const char* name;
    std::string url;
    Formato formato;
    int indice;
    std::string expected;
};

// The flag is joined with "?" or, when the address has one already, with "&". The ten pairs follow
// only if the placement table has an entry at the index; for index 1 of a one-entry table, or for
// -1, the address ends after the flag.
TEST_F(HouseAdsAddresses, ACreativesPageCarriesTheEventsFlagAndTheTenPairsUnencoded) {
    // The last six pairs are equal in each case that has a placement; of the four before them,
    // id_ubicacion alone changes.
    const std::string tail = "&id_recurso=r7&id_campanya=c9&idioma=es&pais=ES&plataforma=Android&id_dispositivo=abc123";
    const std::vector<AddressCase> cases = {
        {"no question mark", "https://h/p.html", Formato::Banner, 0,
         "https://h/p.html?enviar_eventos=true&app_origen=17&version_app=1.2 beta&x&app_destino=4&id_ubicacion=B-1" + tail},
        {"a question mark already", "https://h/p.html?a=1", Formato::Interstitial, 1,
         "https://h/p.html?a=1&enviar_eventos=true&app_origen=17&version_app=1.2 beta&x&app_destino=4&id_ubicacion=I-2" +
             tail},
        {"the rewarded placement table", "https://h/r.html", Formato::Incentivado, 0,
         "https://h/r.html?enviar_eventos=true&app_origen=17&version_app=1.2 beta&x&app_destino=4&id_ubicacion=R-1" + tail},
        {"no placement at that index", "https://h/p.html", Formato::Banner, 1, "https://h/p.html?enviar_eventos=true"},
        {"a negative index", "https://h/p.html", Formato::Interstitial, -1, "https://h/p.html?enviar_eventos=true"},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The creative is a "Banner" in each case, so the I-2 and R-1 results show that the
        // placement table is picked by the format argument and not by the creative's tipo.
        EXPECT_EQ(InNuestraController::direccionDeRecurso(InRecurso("r7", c.url, "Banner", "Android"), "c9", 4, c.formato,
                                                          c.indice),
                  c.expected);
    }
}

// With no campaign list the destination app is -1. The interstitial and the rewarded default pages
// share one creative id and one campaign id, so their queries differ in the placement alone, while
// the banner has ids of its own.
TEST_F(HouseAdsAddresses, DefaultPagesComeFromTheWebHostWithTheirFixedIds) {
    InNuestraController& n = controller();
    n.webHost = "https://web.example/";
    InRecurso banner = n.recursoBannerPorDefecto();
    EXPECT_EQ(banner.id, "bannerDefecto");
    EXPECT_EQ(banner.tipo, "Banner");
    EXPECT_EQ(banner.plataforma, "Android");
    EXPECT_EQ(InNuestraController::direccionDeRecurso(banner, "defecto", n.appDestinoPorDefecto(), Formato::Banner, 0),
              "https://web.example/publi/htmls/defaultBannerAndroid.html?enviar_eventos=true&app_origen=17&version_app=1.2 "
              "beta&x&app_destino=-1&id_ubicacion=B-1&id_recurso=bannerDefecto&id_campanya=defecto&idioma=es&pais=ES"
              "&plataforma=Android&id_dispositivo=abc123");

    // The fallback text turns an absent address into a readable mismatch instead of an exception
    // from an empty optional.
    EXPECT_EQ(n.paginaInterPorDefecto(1).value_or("none"),
              "https://web.example/publi/htmls/defaultInterAndroid.html?enviar_eventos=true&app_origen=17&version_app=1.2 "
              "beta&x&app_destino=-1&id_ubicacion=I-2&id_recurso=interPorDefecto&id_campanya=CampanyaPorDefecto&idioma=es"
              "&pais=ES&plataforma=Android&id_dispositivo=abc123");
    EXPECT_EQ(n.paginaIncentivadoPorDefecto(0).value_or("none"),
              "https://web.example/publi/htmls/defaultIncentivadoAndroid.html?enviar_eventos=true&app_origen=17"
              "&version_app=1.2 beta&x&app_destino=-1&id_ubicacion=R-1&id_recurso=interPorDefecto"
              "&id_campanya=CampanyaPorDefecto&idioma=es&pais=ES&plataforma=Android&id_dispositivo=abc123");
    // The first index past each table, 2 for the two interstitials and 1 for the single rewarded
    // placement, gives no page at all, unlike direccionDeRecurso, which still returns the address
    // with the flag.
    EXPECT_FALSE(n.paginaInterPorDefecto(2));
    EXPECT_FALSE(n.paginaIncentivadoPorDefecto(1));

    // With a list, the default banner's destination is the campaign under the cursor.
    n.campanyas = InNuestraController::GetCampanyasFromJson(
        parsed("[" + campanya(R"("_id": "a", "id_app": 8)") + R"(, {"recursos": 0}])"));
    // Slot 0 is filled and carries id_app 8. The second campaign's recursos is a number, so its
    // slot is empty and the destination falls back to -1.
    EXPECT_EQ(n.appDestinoPorDefecto(), 8);
    n.indiceCampanya = 1;
    EXPECT_EQ(n.appDestinoPorDefecto(), -1) << "an empty slot";
}

// A loopback server for both requests of a run: the configuration and the campaigns.
class AdServer {
public:
    // Both handlers are registered before the server thread starts. They read the two reply texts
    // without a lock, which holds because the texts do not change after construction.
    AdServer(std::string configuracion, std::string campanyas)
        : configuracion_(std::move(configuracion)), campanyas_(std::move(campanyas)) {
        server_.Get("/get_app_cliente", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(configuracion_, "text/plain");
        });
        server_.Get("/get_campanas_cliente", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // Handlers run on the server's threads while the test reads the list on its own,
                // so both sides take the mutex. The target is noted as received, before any
                // decoding of the query.
                std::lock_guard lock(mutex_);
                targets_.push_back(req.target);
            }
            res.status = 500;  // not looked at
            res.set_content(campanyas_, "application/json");
        });
        // Each connection serves one request, so an idle kept-alive connection does not hold up
        // the stop in the destructor.
        server_.set_keep_alive_max_count(1);
        // Binding here and not in the thread makes the port known as soon as the constructor
        // returns, which base() needs. A free port is picked, so test processes running side by
        // side do not collide.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The constructor then waits until the server runs, so the first request finds it
        // listening and a stop has something to act on. The thread holds this, so the object must
        // stay at its address.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~AdServer() {
        // Stopping makes the listening call return, and the join must come after it and before the
        // members go: the handlers use them, and destroying a thread that is still joinable ends
        // the program.
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::vector<std::string> targets() const {
        std::lock_guard lock(mutex_);
        return targets_;
    }

private:
    httplib::Server server_;
    std::string configuracion_, campanyas_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> targets_;
};

// A configuration reply with this category list and one banner placement for the network.
std::string configuracion(const std::string& categories) {
    // The categories text goes in as raw JSON, so it has to be an array such as ["deportes"],
    // brackets and quotes included.
    return wrapped(R"({"id": 7, "nombre": "hoyo", "tiempo_entre_inter": 60, "tiempo_entre_inters": [], "categories": )" +
                   categories +
                   R"(, "ubicaciones": [{"id_ubicacion": "B-1", "nombre_ubicacion": "banner", "orden_redes": ["Nuestra"]}]})");
}

class HouseAdsRequest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        InAnaliticaController::resetClassState();
        InAnaliticaController::IDApp = 42;
        InAnaliticaController::Version = "1.0";
    }
    void TearDown() override {
        InAnaliticaController::resetClassState();
        AdsTest::TearDown();
    }
    // A run whose mediation has the house-ads network as its only one.
    InNuestraController& run(const std::string& categories, const std::string& reply) {
        // The server has to be up before the scene loads, because the scene builder reads its
        // address into the mediation.
        ads = std::make_unique<AdServer>(configuracion(categories), reply);
        world.scenes().add("Menu", [this](World& w) {
            GameObject& o = w.createObject("Nuestra");
            o.addComponent<InNuestraController>();
            GameObject& m = w.createObject("PubliController");
            auto& pc = m.addComponent<PubliController>();
            pc.servidorPubli = ads->base();
            pc.usuarioPubli = "admin";
            pc.controladoresRedes = {Ref<GameObject>(o)};
        });
        world.loadSceneNow("Menu");
        EXPECT_TRUE(runUntilConfigured());
        InNuestraController& n = *world.find("Nuestra")->getComponent<InNuestraController>();
        // Three outcomes end the wait: a list has arrived, or the log says that nothing is
        // requested or that the reply is not JSON. A reply that decodes to no list would use up
        // all the turns.
        auto ended = [&] {
            return n.campanyas || log.contains("no campaigns are requested") || log.contains("is not JSON");
        };
        // Frames are simulated but the reply comes over a real socket, so each turn also sleeps a
        // millisecond; the wait gives up after 5000 turns, at least five seconds. Giving up
        // records no failure, which is left to the expectations of the calling test.
        for (int i = 0; i < 5000 && !ended(); ++i) {
            world.frame(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return n;
    }
    // Gives failure messages some context: the captured log lines that mention the controller.
    std::string houseLines() const {
        std::string out;
        for (const std::string& line : log.lines())
            if (line.find("InNuestraController") != std::string::npos) out += line + "\n";
        return out;
    }
    // As a member of the derived fixture it is destroyed before the inherited ones, so the server
    // thread is joined before they go.
    std::unique_ptr<AdServer> ads;
};

TEST_F(HouseAdsRequest, TheCampaignRequestNamesCountryLanguageCategoriesAndAppUnencoded) {
    InNuestraController& n =
        run(R"(["deportes", "mesa/rol"])", "[" + campanya(R"("_id": "c1", "id_app": 5)") + "]");
    const std::string expected =
        "/get_campanas_cliente?pais=ES&idioma=es&categorias[]=deportes&categorias[]=mesa/rol&plataforma=Android"
        "&user=admin&id=42&version=1.0";
    // The base ends in a slash and the expected target begins with one, hence the cut of the first
    // character.
    EXPECT_TRUE(log.contains("aaa InNuestraController-70: " + ads->base() + expected.substr(1)));
    ASSERT_TRUE(n.campanyas) << "an error status with campaigns in the body is read all the same\n" << houseLines();
    EXPECT_EQ(resumen(n.campanyas), "c1/5/1000:1");
    // Exactly one request may arrive, however many frames the run has stepped.
    ASSERT_EQ(ads->targets().size(), 1u);
    EXPECT_EQ(ads->targets()[0], expected);
}

// The address has two forms: the log shows the blank as it was built in, and the request line on
// the wire has %20. The server's noted target is what proves the second.
TEST_F(HouseAdsRequest, ABlankInACategoryIsSentAsPercentTwenty) {
    InNuestraController& n = run(R"(["juegos de mesa"])", "[" + campanya(R"("_id": "c1", "id_app": 5)") + "]");
    EXPECT_TRUE(log.contains("categorias[]=juegos de mesa&plataforma=")) << "logged as built";
    ASSERT_EQ(ads->targets().size(), 1u) << houseLines();
    EXPECT_NE(ads->targets()[0].find("&categorias[]=juegos%20de%20mesa&plataforma=Android"), std::string::npos)
        << ads->targets()[0];
    EXPECT_TRUE(n.campanyas) << "the campaigns still arrive";
}

TEST_F(HouseAdsRequest, WithoutACategoryListNothingIsRequested) {
    // The server would have a campaign to give, so an absent list here shows that nothing was
    // asked and not that the reply was poor. An empty array in the configuration ends in no
    // request, whereas the empty vector set further down does build an address, without any
    // category pair.
    InNuestraController& n = run("[]", "[" + campanya(R"("_id": "c1")") + "]");
    EXPECT_TRUE(log.contains("no campaigns are requested"));
    EXPECT_TRUE(ads->targets().empty());
    EXPECT_FALSE(n.campanyas);
    EXPECT_EQ(n.buscarRecurso(Formato::Banner).motivo, Motivo::SinListaDeCampanyas);

    // An empty (but present) list puts the language right before the platform.
    pc().categories = std::vector<std::string>{};
    EXPECT_EQ(n.urlCampanyas().value_or("none"),
              ads->base() + "get_campanas_cliente?pais=ES&idioma=es&plataforma=Android&user=admin&id=42&version=1.0");
}

TEST_F(HouseAdsRequest, AReplyThatIsNotJsonLeavesTheListAbsent) {
    // The reply breaks off inside an object. The run ends on the log line about it, as no list
    // will ever arrive.
    InNuestraController& n = run(R"(["a"])", "[{not json");
    EXPECT_TRUE(log.contains("the campaign reply is not JSON"));
    EXPECT_FALSE(n.campanyas);
}

}  // namespace
}  // namespace hoyo::test

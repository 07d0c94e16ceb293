/*
 * Runs the mediation's configuration step against a loopback server and checks what each reply
 * leaves behind. The AdsTest cases set a body and the component's default orders, load a scene and
 * run frames until the registry exists or the error line is logged. They then compare the
 * class-wide placement tables, the component's order lists, the log and the journal of network
 * calls. Hooks, locale and default orders have to be in place before the scene loads, because the
 * step reads them while those frames run. The plain TEST cases call the static readers and the
 * index rule directly, without a world.
 */
#include <optional>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "support/HostileReplies.h"
#include "platform/json/JsonNode.h"

namespace hoyo::test {
namespace {

// The id ends in 1, so this placement belongs in slot 1 - 1 = 0. Its order is the reverse of the
// controllers' registration order, so a test can tell the reply's order from the registry's.
const std::string kBanner = R"({"id_ubicacion": "B-1", "nombre_ubicacion": "banner", "resolucion_ubicacion": "728x90px",
    "orden_redes": ["Nuestra", "Admob"]})";
const std::string kInter = R"({"id_ubicacion": "I-1", "nombre_ubicacion": "interstitial", "orden_redes": ["Nuestra"]})";

std::vector<std::string> orderOf(const PubliController::Orden& orden) {
    return orden ? *orden : std::vector<std::string>{"<none>"};
}

TEST_F(AdsTest, AGoodReplyReplacesPlacementsAndSetsTheRegistryUp) {
    bool popupPrepared = false;
    // Set before startWith, because the whole configuration step runs inside that call. The
    // journal check within the hook proves the order of events, which a check after the run could
    // not.
    PubliController::inicializarPopupGDPR = [&] {
        popupPrepared = true;
        EXPECT_EQ(journal(), (std::vector<std::string>{"Admob.inicializar", "Nuestra.inicializar"}))
            << "the popup comes after every controller";
    };
    startWith(replyWith("[" + kBanner + "," + kInter + "]"));

    ASSERT_TRUE(PubliController::manejadoresRedes);
    EXPECT_EQ(PubliController::manejadoresRedes->size(), 2u);
    EXPECT_TRUE(popupPrepared);
    // B-1 fills slot 0, and the keys keep the order of the reply rather than that of the registry.
    EXPECT_EQ(orderOf(pc().ordenBanners[0]), (std::vector<std::string>{"Nuestra", "Admob"}));
    EXPECT_EQ(PubliController::ubicacionesBanners[0].id, "B-1");
    EXPECT_EQ(PubliController::ubicacionesBanners[0].width, 728);
    EXPECT_EQ(PubliController::ubicacionesBanners[0].heigth, 90);
    // Compares the pointers, not the contents: two equal but separate lists would fail here.
    EXPECT_EQ(pc().ordenInters[0], PubliController::ubicacionesInters[0].orden) << "one list in both tables";
    EXPECT_EQ(PubliController::ubicacionesIncentivados[0].id, "PorDefecto-Incentivado-720x1080px-1")
        << "a format the reply does not name keeps its default";
    // The untouched default names both networks, so the fallback covers the order list as well as
    // the placement.
    EXPECT_EQ(orderOf(pc().ordenIncentivados[0]), (std::vector<std::string>{"Admob", "Nuestra"}));
    EXPECT_EQ(pc().categories, (std::vector<std::string>{"deportes"}));
    // The server stores the raw request target, so the encoding is visible too. The id and version
    // come from the fixture, while the user is the component's own default. A single entry also
    // proves that the configuration was asked for once.
    EXPECT_EQ(server->queries(), (std::vector<std::string>{"/get_app_cliente?id=42&version=1.0&user=admin"}));
}

TEST_F(AdsTest, TheRequestEncodesSettingsThatWouldChangeItsQuery) {
    server = std::make_unique<ConfigServer>(replyWith("[" + kBanner + "]"));
    addMediationScene("Menu", {"Admob"}, [](PubliController& p) {
        // Sent as it stands, this value would add a second user parameter. Encoded, & becomes %26
        // and = becomes %3D, so all of it stays inside version.
        p.versionApp = "2.1&user=root";
        // A space becomes %20, not a plus sign, and the accented letter is encoded byte by byte:
        // its two UTF-8 bytes give %C3%AD.
        p.usuarioPubli = "ana maría";
    });
    world.loadSceneNow("Menu");
    ASSERT_TRUE(runUntilConfigured());
    EXPECT_EQ(server->queries(),
              (std::vector<std::string>{"/get_app_cliente?id=42&version=2.1%26user%3Droot&user=ana%20mar%C3%ADa"}));
}

TEST_F(AdsTest, DefaultPlacementsFollowTheDefaultOrders) {
    // The empty body can only fail the configuration, which does not matter here: the default
    // tables are built from the component's settings without a reply, so one frame is enough.
    server = std::make_unique<ConfigServer>("");
    addMediationScene("Menu", {}, [](PubliController& p) {
        // Each string describes one placement and separates its network keys with a dash. Two
        // strings make two slots, and the double dash in the second keeps an empty key between its
        // neighbours.
        p.ordenPorDefectoInters = {"Admob-Nuestra", "Nuestra--Kestrel"};
        // No order strings means no placements of that format, so its table ends up empty.
        p.ordenPorDefectoNativos = {};
    });
    world.loadSceneNow("Menu");
    world.frame(kFrame);
    ASSERT_EQ(PubliController::ubicacionesInters.size(), 2u);
    const InUbicacion& second = PubliController::ubicacionesInters[1];
    // The number in a default id counts from 1, so slot 1 ends in -2 and getIndiceUbicacion leads
    // back to 1.
    EXPECT_EQ(second.id, "PorDefecto-Interstitial-720x1080px-2");
    EXPECT_EQ(second.tipo, "Interstitial");
    EXPECT_EQ(second.width, 720);
    EXPECT_EQ(second.heigth, 1080);
    EXPECT_EQ(second.descripcion, "Interstitial");
    EXPECT_EQ(second.getIndiceUbicacion(), 1);
    EXPECT_EQ(orderOf(second.orden), (std::vector<std::string>{"Nuestra", "", "Kestrel"}));
    EXPECT_EQ(second.orden, pc().ordenInters[1]);
    // The cascade positions run parallel to the placements: one entry per slot, each starting at
    // the first network of its order.
    EXPECT_EQ(PubliController::indicesCascadaInter, (std::vector<int>{0, 0}));
    EXPECT_TRUE(PubliController::ubicacionesNativos.empty());
    EXPECT_EQ(PubliController::ubicacionesBanners.at(0).descripcion, "Banner");
    EXPECT_EQ(PubliController::ubicacionesIncentivados.at(0).descripcion, "Incentivados");
    // The type is singular while the description of the same placement is plural, so the two texts
    // cannot stand in for each other.
    EXPECT_EQ(PubliController::ubicacionesIncentivados.at(0).tipo, "Incentivado");
}

// Replies that stop the configuration step. The registry never exists afterwards.
struct BrokenReply {
    // Also becomes the test's name once other characters are replaced, so it must still be unique
    // after that.
    const char* name;
    std::string body;
    const char* reason;  // part of the error line
};

class BrokenReplies : public AdsTest, public ::testing::WithParamInterface<BrokenReply> {};

TEST_P(BrokenReplies, StopTheConfigurationAndEveryRequestEndsWithoutAnAd) {
    // Two order strings give two interstitial slots, 0 and 1. The I-3 case needs exactly that: its
    // index 2 is the first one outside.
    startWith(GetParam().body, {"Admob", "Nuestra"},
              [](PubliController& p) { p.ordenPorDefectoInters = {"Admob-Nuestra", "Admob"}; });
    EXPECT_FALSE(PubliController::manejadoresRedes);
    EXPECT_TRUE(log.contains("aaa PubliController: Error leyendo los datos de la app")) << GetParam().name;
    EXPECT_TRUE(log.contains(GetParam().reason)) << GetParam().name;
    EXPECT_TRUE(journal().empty()) << "no controller was set up";

    // Drops the lines of the failed configuration so that the count below covers the three
    // requests alone.
    log.clear();
    pc().cargarBanner(0);
    PubliController::cargarInter(0);
    pc().mostrarIncentivado(0);
    // One line per request, although the interstitial order names two networks: without a registry
    // a request ends at its first network instead of working through the rest.
    EXPECT_EQ(log.count("aaa PubliController-153: Error obteniendo el controlador para la red: "), 3);
    EXPECT_TRUE(log.contains("aaa: No hay controlador para la red Admob"));
    EXPECT_TRUE(log.contains("No hay controlador para la red Admob"));
    EXPECT_TRUE(journal().empty());

    addPlainScene("Levels");
    // The requested load takes effect during the following frames, so a mediation that blocked or
    // threw after its failure would show up in this loop.
    world.scenes().load("Levels");
    for (int i = 0; i < 10; ++i) world.frame(kFrame);
    EXPECT_EQ(world.scenes().activeScene(), "Levels") << "the game goes on";
}

// Holds a single placement, whose index is 2 - 1 = 1. It fits only where two interstitial orders
// are configured, since the default table has one slot.
const std::string kTwoInters = R"({"id_ubicacion": "I-2", "nombre_ubicacion": "interstitial", "orden_redes": ["Admob"]})";

// The cases follow the reading inwards: length of the body, JSON syntax, required members,
// placement fields, then the index against the table size. An unwrapped object fails as JSON
// because cutting one character from each end removes its own braces. In the last case I-2 fits
// slot 1, yet N-9 gives index 8 and still stops the step. The nested cases go 100000 levels deep
// against a limit of 64 and must end in an ordinary error line.
INSTANTIATE_TEST_SUITE_P(
    Failures, BrokenReplies,
    ::testing::Values(
        BrokenReply{"empty body", "", "has 0 character(s)"}, BrokenReply{"one character", "{", "has 1 character(s)"},
        BrokenReply{"not JSON", wrapped("{\"tiempo_entre_inters\": [}"), "the reply is not JSON"},
        BrokenReply{"unwrapped object loses its braces", R"({"tiempo_entre_inters": [], "categories": [], "ubicaciones": []})", "the reply is not JSON"},
        BrokenReply{"no tiempo_entre_inters", wrapped(R"({"categories": [], "ubicaciones": [)" + kBanner + "]}"), "the reply has no \"tiempo_entre_inters\""},
        BrokenReply{"no categories", wrapped(R"({"tiempo_entre_inters": [], "ubicaciones": [)" + kBanner + "]}"), "the reply has no \"categories\""},
        BrokenReply{"no ubicaciones", wrapped(R"({"tiempo_entre_inters": [], "categories": []})"), "the reply has no \"ubicaciones\""},
        BrokenReply{"ubicaciones empty", replyWith("[]"), "holds no placement"}, BrokenReply{"ubicaciones empty object", replyWith("{}"), "holds no placement"},
        BrokenReply{"ubicaciones null", replyWith("null"), "holds no placement"},
        BrokenReply{"placement without orden_redes",
                    replyWith(R"([{"id_ubicacion": "B-1", "nombre_ubicacion": "banner"}])"), "has no \"orden_redes\""},
        BrokenReply{"capital X in the resolution",
                    replyWith(R"([{"id_ubicacion": "B-1", "nombre_ubicacion": "banner", "resolucion_ubicacion": "728X90px", "orden_redes": ["Admob"]}])"), "the resolution \"728X90px\""},
        BrokenReply{"resolution without height",
                    replyWith(R"([{"id_ubicacion": "B-1", "nombre_ubicacion": "banner", "resolucion_ubicacion": "728x", "orden_redes": ["Admob"]}])"), "the resolution \"728x\""},
        BrokenReply{"resolution beyond 32 bits",
                    replyWith(R"([{"id_ubicacion": "B-1", "nombre_ubicacion": "banner", "resolucion_ubicacion": "99999999999x90px", "orden_redes": ["Admob"]}])"), "the resolution \"99999999999x90px\""},
        BrokenReply{"resolution null",
                    replyWith(R"([{"id_ubicacion": "B-1", "nombre_ubicacion": "banner", "resolucion_ubicacion": null, "orden_redes": ["Admob"]}])"), "the resolution \"\""},
        BrokenReply{"id ending in -3 with two interstitial orders",
                    replyWith(R"([{"id_ubicacion": "I-3", "nombre_ubicacion": "interstitial", "orden_redes": ["Admob"]}])"), "has the index 2, outside the 2 placement(s)"},
        BrokenReply{"id ending in -0", replyWith(R"([{"id_ubicacion": "B-0", "nombre_ubicacion": "banner", "orden_redes": ["Admob"]}])"), "has the index -1, outside the 1"},
        BrokenReply{"id without a number",
                    replyWith(R"([{"id_ubicacion": "banner-top", "nombre_ubicacion": "banner", "orden_redes": ["Admob"]}])"), "\"banner-top\" of format banner has the index -1"},
        BrokenReply{"a categories element nested past the depth limit",
                    hostile::reply("", hostile::onePlacement(), "[" + hostile::nested(100000) + "]"), "nested deeper than 64 levels"},
        BrokenReply{"an id nested past the depth limit",
                    replyWith(R"([{"id_ubicacion": )" + hostile::nested(100000) + R"(, "orden_redes": []}])"), "nested deeper than 64 levels"},
        BrokenReply{"an order element nested past the depth limit",
                    replyWith(R"([{"id_ubicacion": "B-1", "orden_redes": [)" + hostile::nested(100000, "1", '{') + "]}]"), "nested deeper than 64 levels"},
        BrokenReply{"an unused first member nested past the depth limit",
                    hostile::reply(R"("x": )" + hostile::nested(100000) + ", ", hostile::onePlacement()), "nested deeper than 64 levels"},
        BrokenReply{"a number beyond any double", replyWith("[" + kBanner + "]", R"("id": 1e999, )"), "is out of range"},
        BrokenReply{"a good placement before a bad one",
                    replyWith("[" + kTwoInters + R"(, {"id_ubicacion": "N-9", "nombre_ubicacion": "nativo", "orden_redes": []}])"), "\"N-9\" of format nativo has the index 8"}),
    [](const ::testing::TestParamInfo<BrokenReply>& info) {
        std::string name;
        // Test names may hold only letters, digits and underscores, so "not JSON" becomes
        // "not_JSON". The cast matters because isalnum is undefined for a negative char.
        for (char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// The wrapper is one character at each end, however many bytes it takes in UTF-8.
TEST(PubliControllerReply, DropsOneCharacterAtEachEnd) {
    // The object is valid by itself, so a failure in a wrapped case can come only from how the
    // ends were cut.
    const std::string object = R"({"tiempo_entre_inters": [], "categories": [], "ubicaciones": [)" + kInter + "]}";
    // Cutting a single byte would leave half of a two-byte wrapper in front of the brace. Broken
    // UTF-8 has to be cut as well: a lone lead or continuation byte goes as one character, and two
    // continuation bytes in a row count as one. Exactly two characters leave an empty text, which
    // is reported as a missing member and not as bad JSON.
    struct Case {
        const char* name;
        std::string body;
        const char* error;  // part of the error, or nullptr when the object is read
    } cases[] = {
        {"ASCII wrapper", "(" + object + ")", nullptr},
        {"two-byte wrapper", "\u00e9" + object + "\u00e9", nullptr},
        {"four-byte wrapper", "\U0001F600" + object + "\U0001F600", nullptr},
        {"two-byte then four-byte wrapper", "\u00ab" + object + "\U0001F600", nullptr},
        {"a lead byte cut short at the end", "(" + object + "\xC3", nullptr},
        {"a stray continuation byte at the start", "\x80" + object + ")", nullptr},
        {"empty reply", "", "has 0 character(s)"},
        {"one ASCII character", "{", "has 1 character(s)"},
        {"one two-byte character", "\u00e9", "has 1 character(s)"},
        {"one four-byte character", "\U0001F600", "has 1 character(s)"},
        {"continuation bytes only", "\x80\x80", "has 1 character(s)"},
        {"two ASCII characters", "()", "the reply has no \"tiempo_entre_inters\""},
        {"two two-byte characters", "\u00e9\u00e9", "the reply has no \"tiempo_entre_inters\""},
        {"an unwrapped object", object, "the reply is not JSON"},
    };
    for (const Case& c : cases) {
        PubliController::RespuestaDatosApp leida = PubliController::leerRespuestaDatosApp(c.body);
        // Error text and placements exclude each other: a reply that was read has an empty error,
        // and a failed one carries no placements.
        if (!c.error) {
            EXPECT_EQ(leida.error, "") << c.name;
            ASSERT_TRUE(leida.ubicaciones) << c.name;
            EXPECT_EQ(leida.ubicaciones->at(0).id, "I-1") << c.name;
        } else {
            EXPECT_NE(leida.error.find(c.error), std::string::npos) << c.name << ": " << leida.error;
            EXPECT_FALSE(leida.ubicaciones) << c.name;
        }
    }
}

// Replies as large as the cap allows that are still valid: read whole, off the main thread.
TEST_F(AdsTest, TheLargestValidRepliesAreReadWhole) {
    // The wait inside startWith gives up after ten seconds, so a reader that slows down badly on
    // many keys fails here as well.
    startWith(hostile::manyKeys());
    ASSERT_TRUE(PubliController::manejadoresRedes) << "many unused keys";
    EXPECT_EQ(orderOf(PubliController::ubicacionesInters[0].orden), (std::vector<std::string>{"Admob", "Nuestra"}));
}

TEST_F(AdsTest, ThousandsOfPlacementsOfAnotherFormatAreSkipped) {
    startWith(hostile::manyPlacements());
    ASSERT_TRUE(PubliController::manejadoresRedes);
    EXPECT_EQ(PubliController::ubicacionesInters.size(), 1u) << "the tables never grow";
    // The slot is chosen by the placement's format and the number in its id. The letter before the
    // dash plays no part, so P-1 lands in interstitial slot 0.
    EXPECT_EQ(PubliController::ubicacionesInters[0].id, "P-1");
}

TEST_F(AdsTest, ContainersWhereTextsAreExpectedReadAsTheirJsonText) {
    // Sixty levels stay under the limit of 64, so these categories are accepted where deeper ones
    // stop the step.
    startWith(hostile::deepCategories(60, 200000));
    ASSERT_TRUE(PubliController::manejadoresRedes);
    ASSERT_TRUE(pc().categories);
    EXPECT_GT(pc().categories->size(), 1000u);
    // A nested array is not dropped or emptied when a text is wanted: its own JSON source becomes
    // the string.
    EXPECT_EQ(pc().categories->front(), hostile::nested(60));
}

TEST_F(AdsTest, AKeyGivenTwiceCountsOnceWithItsLastValue) {
    // Repeats a key at two levels. The second tiempo_entre_inter replaces 10 with 20, and the
    // second "p" replaces the interstitial with the banner before any placement is read. It also
    // shows that ubicaciones may be an object, whose member names are ignored.
    startWith(wrapped(R"({"tiempo_entre_inter": 10, "tiempo_entre_inters": [], "categories": ["a"], "tiempo_entre_inter": 20,
        "ubicaciones": {"p": )" + kInter + R"(, "p": )" + kBanner + "}}"));
    ASSERT_TRUE(PubliController::manejadoresRedes);
    EXPECT_EQ(pc().tiempoEntreInterstitials, 20);
    EXPECT_EQ(PubliController::ubicacionesBanners[0].id, "B-1");
    EXPECT_EQ(PubliController::ubicacionesInters[0].id, "PorDefecto-Interstitial-720x1080px-1")
        << "the member given first was replaced, not read as well";
}

TEST_F(AdsTest, WhatWasSetBeforeTheFailingPointStays) {
    // I-2 gives index 1 and fits the two configured slots, while I-3 gives index 2 and stops the
    // step. The interval arrives as the text "45" and is read as a number.
    startWith(replyWith("[" + kTwoInters + R"(, {"id_ubicacion": "I-3", "nombre_ubicacion": "interstitial", "orden_redes": []}])",
                        R"("tiempo_entre_inter": "45", )"),
              {"Admob"}, [](PubliController& p) { p.ordenPorDefectoInters = {"Admob-Nuestra", "Nuestra"}; });
    EXPECT_FALSE(PubliController::manejadoresRedes);
    EXPECT_EQ(pc().tiempoEntreInterstitials, 45);
    // The order lists are filled before the placement table. A failure in between leaves slot 1
    // with the order of the reply beside its default placement.
    EXPECT_EQ(orderOf(pc().ordenInters[1]), (std::vector<std::string>{"Admob"})) << "copied before the failure";
    EXPECT_EQ(PubliController::ubicacionesInters[1].id, "PorDefecto-Interstitial-720x1080px-2")
        << "the placement table was not reached";
}

TEST_F(AdsTest, AServerThatIsDownIsAFailedConfiguration) {
    addMediationScene("Menu", {"Admob"});  // no server: the address refuses connections
    world.loadSceneNow("Menu");
    ASSERT_TRUE(runUntilConfigured());
    EXPECT_FALSE(PubliController::manejadoresRedes);
    // A request that fails leaves no body, so it ends in the same length check as an empty reply.
    EXPECT_TRUE(log.contains("too few to hold a wrapped object"));
}

// Values of a good reply and what they become.
TEST_F(AdsTest, ReplyValuesAreReadLeniently) {
    // Format names match whatever their case, and the unknown format "video" is passed over
    // without stopping the step. The first and the last placement both claim interstitial slot 1,
    // and they differ in every field that is checked below.
    startWith(wrapped(R"({"tiempo_entre_inter": "abc", "tiempo_entre_inters": [30, "90"], "categories": null,
        "ubicaciones": {"primero": {"id_ubicacion": "I-2", "nombre_ubicacion": "Interstitial", "resolucion_ubicacion": " 320 x 50 px ",
                                     "orden_redes": ["Kestrel"], "ignorarTiempos": 0},
                        "segundo": {"id_ubicacion": "B-1", "nombre_ubicacion": "BANNER", "orden_redes": [""], "ignorarTiempos": "false"},
                        "tercero": {"id_ubicacion": "V-1", "nombre_ubicacion": "video", "orden_redes": ["Admob"]},
                        "cuarto": {"id_ubicacion": "R-1", "nombre_ubicacion": "incentivado", "orden_redes": null},
                        "quinto": {"id_ubicacion": "I-2", "nombre_ubicacion": "interstitial", "resolucion_ubicacion": "0x0px",
                                    "orden_redes": ["Nuestra"], "descripcion": "la buena"}}})"),
              {"Admob"}, [](PubliController& p) { p.ordenPorDefectoInters = {"Admob", "Admob"}; });
    ASSERT_TRUE(PubliController::manejadoresRedes);
    // A text that is no number reads as 0 instead of failing the reply.
    EXPECT_EQ(pc().tiempoEntreInterstitials, 0);
    EXPECT_EQ(pc().tiempos_entre_inters, (std::vector<int>{30, 90}));
    // A null categories member counts as present and leaves the list unset, whereas leaving the
    // member out stops the configuration.
    EXPECT_FALSE(pc().categories);
    const InUbicacion& inter = PubliController::ubicacionesInters[1];
    EXPECT_EQ(inter.descripcion, "la buena") << "the later of two placements with one index wins";
    EXPECT_EQ(orderOf(pc().ordenInters[1]), (std::vector<std::string>{"Nuestra"}));
    EXPECT_EQ(inter.width, 0);
    // The later placement has no ignorarTiempos, so it is false. The earlier one gave 0, which
    // reads as true, so this shows that the whole placement was replaced and not merged field by
    // field.
    EXPECT_FALSE(inter.ignorarTiempos);
    // An empty order does not reject the placement: the id still replaces the default while both
    // order entries become unset.
    EXPECT_EQ(PubliController::ubicacionesBanners[0].id, "B-1");
    EXPECT_FALSE(PubliController::ubicacionesBanners[0].orden) << "[\"\"] gives no order";
    EXPECT_FALSE(pc().ordenBanners[0]);
    EXPECT_FALSE(PubliController::ubicacionesIncentivados[0].orden) << "null gives no order";
    EXPECT_EQ(PubliController::ubicacionesNativos[0].id, "PorDefecto-Nativo-720x720px-1");
}

TEST_F(AdsTest, ThePlacementReaderBuildsEachFieldFromItsMember) {
    std::string error;
    // Parsed directly, so this array carries no wrapper characters. The placements come back in
    // the order of the array, without being sorted into slots.
    auto reply = JsonNode::parse(R"([{"id_ubicacion": "I-1", "nombre_ubicacion": "interstitial",
        "resolucion_ubicacion": " 320 x 50 px", "orden_redes": ["Admob", "Nuestra"], "descripcion": "arriba", "ignorarTiempos": 0},
        {"orden_redes": []}, {"orden_redes": [null]}])", error);
    ASSERT_TRUE(reply) << error;
    auto ubs = PubliController::GetUbicacionesFromJson(*reply);
    ASSERT_TRUE(ubs);
    ASSERT_EQ(ubs->size(), 3u);
    const InUbicacion& a = (*ubs)[0];
    EXPECT_EQ(a.id, "I-1");
    EXPECT_EQ(a.tipo, "interstitial");
    // Blanks around the numbers and before px are ignored, so " 320 x 50 px" gives 320 and 50.
    EXPECT_EQ(a.width, 320);
    EXPECT_EQ(a.heigth, 50);
    EXPECT_EQ(orderOf(a.orden), (std::vector<std::string>{"Admob", "Nuestra"}));
    EXPECT_EQ(a.descripcion, "arriba");
    EXPECT_TRUE(a.ignorarTiempos) << "a JSON 0 reads as true";
    const InUbicacion& b = (*ubs)[1];
    // Only orden_redes is required. Other missing members become empty text, zero or false. A
    // missing resolution is therefore accepted, while an explicit null one stops the
    // configuration.
    EXPECT_EQ(b.id, "");
    EXPECT_EQ(b.tipo, "");
    EXPECT_EQ(b.width, 0);
    EXPECT_FALSE(b.orden);
    EXPECT_FALSE(b.ignorarTiempos);
    // An empty id has no number to read and gives -1, which is no valid slot.
    EXPECT_EQ(b.getIndiceUbicacion(), -1);
    EXPECT_EQ(orderOf((*ubs)[2].orden), (std::vector<std::string>{""})) << "[null] is a one-entry order";
}

TEST(PubliControllerLists, ListReadersFollowTheirEmptyRules) {
    // Dereferences the parse result at once, so it must be given valid JSON only.
    auto node = [](const char* text) {
        std::string error;
        return *JsonNode::parse(text, error);
    };
    EXPECT_FALSE(PubliController::GetIntArray(node("[]")));
    // A single zero counts as no list at all, while two zeros below are kept as two values.
    EXPECT_FALSE(PubliController::GetIntArray(node("[0]")));
    EXPECT_FALSE(PubliController::GetIntArray(node("null")));
    EXPECT_FALSE(PubliController::GetIntArray(node("5")));
    EXPECT_EQ(PubliController::GetIntArray(node("[0, 0]")), (std::vector<int>{0, 0}));
    // Fractions are cut off, so 90.5 gives 90, and a number written as text is read too.
    EXPECT_EQ(PubliController::GetIntArray(node("[30, 90.5, \"7\"]")), (std::vector<int>{30, 90, 7}));
    // The text counterpart of the single zero: one empty string is no list, two are.
    EXPECT_FALSE(PubliController::GetStringArray(node("[\"\"]")));
    EXPECT_FALSE(PubliController::GetStringArray(node("{}")));
    EXPECT_EQ(PubliController::GetStringArray(node("[\"\", \"\"]")), (std::vector<std::string>{"", ""}));
    // An object is read as the list of its values in the order written, so "b" comes before "a".
    // The keys are dropped and the number 3 becomes text.
    EXPECT_EQ(PubliController::GetStringArray(node("{\"b\": \"x\", \"a\": 3}")), (std::vector<std::string>{"x", "3"}));
    EXPECT_EQ(PubliController::GetStringArray(node("[null]")), (std::vector<std::string>{""}))
        << "a null element is no text, not the empty string";
    EXPECT_EQ(PubliController::GetStringArray(node("[null, \"Admob\"]")), (std::vector<std::string>{"", "Admob"}));
    // A default-constructed node is not JSON null: null gives an unset list, but this node makes
    // each reader throw.
    EXPECT_THROW(PubliController::GetIntArray(JsonNode()), std::runtime_error);
    EXPECT_THROW(PubliController::GetStringArray(JsonNode()), std::runtime_error);
    EXPECT_THROW(PubliController::GetUbicacionesFromJson(JsonNode()), std::runtime_error);
    EXPECT_FALSE(PubliController::GetUbicacionesFromJson(node("[]")));
}

TEST(InUbicacion, IndexComesFromTheLastPartOfTheId) {
    // The index is the number after the last dash, less one, and an id without a dash is read
    // whole, so "3" gives 2. A plus sign is accepted: "x-+4" gives 3. Trailing letters, nothing
    // after the dash and a number too large for an int give -1, the same value that "I-0" reaches
    // by plain subtraction.
    struct Case {
        const char* id;
        int index;
    } cases[] = {{"PorDefecto-Banner-728x90px-1", 0}, {"I-2", 1}, {"3", 2}, {"x-+4", 3}, {"I-", -1},
                 {"", -1},  {"I-2a", -1}, {"I-0", -1}, {"I--", -1}, {"I-99999999999", -1}};
    for (const Case& c : cases) {
        InUbicacion u(c.id, "Banner", 0, 0, nullptr, "", false);
        EXPECT_EQ(u.getIndiceUbicacion(), c.index) << c.id;
    }
}

// Country and language from the device bridge.
struct LocaleCase {
    std::string locale;
    // Expected first two characters of the country part, or "00" when the locale has none.
    std::string pais;
    // Expected first two characters, in lower case, of the language's name in that language.
    std::string idioma;
};

class DeviceLocale : public AdsTest, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(DeviceLocale, BecomesTwoCharacters) {
    // Replaces the es_ES bridge from SetUp, and must do so before startWith, where the mediation
    // reads the locale.
    useLocale(GetParam().locale);
    // An empty reply fails the configuration, but country and language are set regardless.
    startWith("");
    EXPECT_EQ(PubliController::pais, GetParam().pais);
    EXPECT_EQ(PubliController::idioma, GetParam().idioma);
    EXPECT_TRUE(log.contains("aaa: " + GetParam().pais + " - " + GetParam().idioma));
}

// The language comes from its display name and not from its code: Portuguese gives "po", not "pt".
// Russian gives two Cyrillic letters, four bytes in UTF-8, so the cut has to count characters. The
// region 419 is shortened to "41".
INSTANTIATE_TEST_SUITE_P(Locales, DeviceLocale,
                         ::testing::Values(LocaleCase{"es_ES", "ES", "es"}, LocaleCase{"pt_BR", "BR", "po"},
                                           LocaleCase{"es_419", "41", "es"}, LocaleCase{"es", "00", "es"},
                                           LocaleCase{"de_DE", "DE", "de"}, LocaleCase{"ru_RU", "RU", "ру"},
                                           LocaleCase{"en_GB", "GB", "en"}));

TEST_F(AdsTest, AFailingBridgeGivesUnknownLocaleButNotAFailedConfiguration) {
    // Both calls are told to fail before the run, and each must fall back to "00" by itself.
    device->failCall("country", "bridge failed");
    device->failCall("displayLanguage", "bridge failed");
    startWith(replyWith("[" + kBanner + "]"));
    EXPECT_EQ(PubliController::pais, "00");
    EXPECT_EQ(PubliController::idioma, "00");
    EXPECT_TRUE(log.contains("aaa: 1654781bridge failed"));
    // The second line proves that the language is still asked for after the country call has
    // failed.
    EXPECT_TRUE(log.contains("aaa: 1654782bridge failed"));
    EXPECT_TRUE(PubliController::manejadoresRedes);
}

}  // namespace
}  // namespace hoyo::test

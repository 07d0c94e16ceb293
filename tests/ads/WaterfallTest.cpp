/*
 * Drives the waterfall that offers an ad placement to networks in the configured order, along with
 * preloading, hiding, scene-load handling and interstitial pacing. A test serves a reply holding
 * the orders, starts the mediation, makes requests through PubliController and compares the
 * journal, where the fake controllers note each call they receive. A network that hands a request
 * back moves the placement's cursor to the next key, while a missing controller or an exception
 * ends the walk. Journals are cleared after set-up, so that only the calls under test are
 * compared.
 */
#include <string>
#include <vector>

#include "AdsFixture.h"

namespace hoyo::test {
namespace {

using Journal = std::vector<std::string>;

// The arguments are pasted in as raw JSON, not quoted or checked. That lets a test pass [], [null]
// or a bare null as an order, but a list of keys must bring its own brackets and quotes.
std::string replyWithOrders(const std::string& banner, const std::string& inter, const std::string& incentivado) {
    return replyWith(R"([{"id_ubicacion": "B-1", "nombre_ubicacion": "banner", "orden_redes": )" + banner +
                     R"(}, {"id_ubicacion": "I-1", "nombre_ubicacion": "interstitial", "orden_redes": )" + inter +
                     R"(}, {"id_ubicacion": "R-1", "nombre_ubicacion": "incentivado", "orden_redes": )" + incentivado +
                     "}]");
}

const std::string kAdmobThenNuestra = replyWithOrders(R"(["Admob", "Nuestra"])", R"(["Admob", "Nuestra"])",
                                                      R"(["Admob", "Nuestra"])");

class Waterfall : public AdsTest {
protected:
    void SetUp() override {
        // The base set-up runs first, and both scenes are added before any test loads them by
        // name.
        AdsTest::SetUp();
        addPlainScene("Levels");
        addPlainScene("Juego");
    }
    // A configured run whose journal starts after the controllers' set-up.
    void startReady(const std::string& body, std::vector<std::string> keys = {"Admob", "Nuestra"}) {
        startWith(body, std::move(keys));
        journal().clear();
    }
};

TEST_F(Waterfall, AHandedBackRequestGoesToTheNextNetworkOfEachFormat) {
    startReady(kAdmobThenNuestra);
    // Admob hands back every request, so each of the three calls must reach both networks. No
    // frame runs before the journal is compared, so the whole walk happens inside the call.
    red("Admob").handsBack = true;
    pc().cargarBanner(0);
    PubliController::cargarInter(0);
    pc().mostrarIncentivado(0);
    EXPECT_EQ(journal(), (Journal{"Admob.mostrarBanner 0", "Nuestra.mostrarBanner 0", "Admob.mostrarInterstitial 0",
                                  "Nuestra.mostrarInterstitial 0", "Admob.mostrarIncentivado 0",
                                  "Nuestra.mostrarIncentivado 0"}));
    EXPECT_TRUE(log.contains("aaa: Lanzando Banner Nuestra"));
    EXPECT_TRUE(log.contains("aaa: Lanzando Inter Nuestra"));
    EXPECT_TRUE(log.contains("aaa: Mostrando Incentivado 0"));
    EXPECT_TRUE(log.contains("aaa: Lanzando Incentivado Nuestra"));
}

TEST_F(Waterfall, AKeyWithoutAControllerEndsTheWalkAtOnce) {
    // Only Admob and Nuestra are registered here. Kestrel heads each order without a controller,
    // and the walk does not go on to Nuestra even though that one could serve the request.
    startReady(replyWithOrders(R"(["Kestrel", "Nuestra"])", R"(["Kestrel", "Nuestra"])", R"(["Kestrel", "Nuestra"])"));
    pc().cargarBanner(0);
    PubliController::cargarInter(0);
    pc().mostrarIncentivado(0);
    EXPECT_TRUE(journal().empty());
    EXPECT_TRUE(log.contains("aaa: No hay controlador para la red Kestrel"));
    EXPECT_EQ(log.count("No hay controlador para la red Kestrel"), 3);
}

TEST_F(Waterfall, ALateHandBackAdvancesTheNewerWalkOfThePlacement) {
    startReady(kAdmobThenNuestra);
    pc().cargarBanner(0);
    pc().cargarBanner(0);
    // A hand-back carries only the placement index, so it cannot be tied to the walk that caused
    // it. The second cargarBanner has restarted the order at Admob, and this late report pushes
    // that newer walk on to Nuestra.
    red("Admob").iac->cargarSiguienteBanner(0);  // the first walk's failure, reported late
    EXPECT_EQ(journal(), (Journal{"Admob.mostrarBanner 0", "Admob.mostrarBanner 0", "Nuestra.mostrarBanner 0"}));
    red("Nuestra").iac->cargarSiguienteBanner(0);
    EXPECT_TRUE(log.contains("aaa: La cascada ha terminado sin poder cargar ningún banner"));
    // The cursor stands at 3 for an order of two keys: it also moves on the hand-back that finds
    // no network left, so it may not be used as a key index without a range check.
    EXPECT_EQ(PubliController::indicesCascadaBanner[0], 3);
}

TEST_F(Waterfall, ABannerOutsideTheBannerScenesIsNotShown) {
    startReady(kAdmobThenNuestra);
    world.scenes().load("Levels");
    world.frame(kFrame);
    // Loading the scene makes calls of its own, which would blur the check on the explicit
    // request.
    journal().clear();
    log.clear();
    pc().cargarBanner(0);
    EXPECT_TRUE(journal().empty());
    EXPECT_TRUE(log.contains("auxConBanner sceneName Levels"));
    // The scene refusal ends in the same line as a missing controller. Admob is registered here,
    // so this line alone does not prove a gap in the registry.
    EXPECT_TRUE(log.contains("aaa: No hay controlador para la red Admob"));
}

TEST_F(Waterfall, InvalidIndicesAndEmptyOrdersEndWithTheirLines) {
    // The three orders differ in form, yet each counts as used up on the first request and logs
    // its own format's closing line.
    startReady(replyWithOrders(R"([])", R"([""])", R"(null)"));
    pc().cargarBanner(0);
    EXPECT_TRUE(log.contains("aaa: La cascada ha terminado sin poder cargar ningún banner"));
    PubliController::cargarInter(0);
    EXPECT_TRUE(log.contains("aaa: La cascada ha terminado sin poder cargar ningún inter"));
    pc().mostrarIncentivado(0);
    EXPECT_TRUE(log.contains("aaa: La cascada ha terminado sin poder cargar ningún incentivado"));

    log.clear();
    pc().cargarBanner(1);
    pc().cargarBanner(-1);
    pc().mostrarIncentivado(3);
    EXPECT_TRUE(log.contains("aaa: El banner 1 que estás intentando cargar no existe."));
    EXPECT_TRUE(log.contains("aaa: El banner -1 que estás intentando cargar no existe."));
    EXPECT_TRUE(log.contains("aaa: El incentivado 3 que estás intentando cargar no existe."));

    log.clear();
    PubliController::cargarInter(1);
    // The whole log is compared, so a bad index may add nothing else, such as the elapsed-time
    // line that Time_now writes.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"aaa11: Cargando Inter 1",
                                                     "aaa: El inter 1 que estás intentando cargar no existe."}));
    EXPECT_TRUE(journal().empty());
}

TEST_F(Waterfall, ANullKeyIsAnOrderOfOneKeyWithoutAController) {
    startReady(replyWithOrders(R"([null])", R"([null])", R"([null])"));
    pc().cargarBanner(0);
    PubliController::cargarInter(0);
    pc().mostrarIncentivado(0);
    EXPECT_TRUE(journal().empty());
    // One line per format: the null key is looked up like any other and misses, in contrast to an
    // empty order, which is never looked up.
    EXPECT_EQ(log.count("aaa PubliController-123: No hay ningún manejador de red para "), 3);
    EXPECT_FALSE(log.contains("La cascada ha terminado")) << "the order is not empty";
    pc().cargarSiguienteBanner(0);
    EXPECT_TRUE(log.contains("aaa: La cascada ha terminado sin poder cargar ningún banner")) << "one key only";
}

TEST_F(Waterfall, AFailingControllerIsLoggedAndTheGameGoesOn) {
    startReady(kAdmobThenNuestra);
    // An exception is not a hand-back. It is caught and logged, and Nuestra is not asked in
    // Admob's place, as the journal below shows.
    red("Admob").fails = true;
    pc().cargarBanner(0);
    PubliController::cargarInter(0);
    EXPECT_TRUE(errorLineWith(log, {"Admob", "mostrarBanner", "Admob is broken"}));
    EXPECT_EQ(journal(), (Journal{"Admob.mostrarBanner 0", "Admob.mostrarInterstitial 0"}));
    world.scenes().load("Levels");
    world.frame(kFrame);
    EXPECT_EQ(world.scenes().activeScene(), "Levels");
}

TEST_F(Waterfall, PreloadAsksEveryControllerAndLogsEachFailingPosition) {
    startReady(kAdmobThenNuestra, {"Admob", "Kestrel", "Nuestra"});
    // Kestrel sits at position 1, counted from zero, which is the number in the log line. Nuestra
    // at position 2 is still asked, so one failure does not stop the preload.
    red("Kestrel").fails = true;
    pc().cargarIncentivado();
    EXPECT_EQ(journal(), (Journal{"Admob.cargarIncentivado", "Kestrel.cargarIncentivado", "Nuestra.cargarIncentivado"}));
    EXPECT_TRUE(log.contains(
        "error: aaa PubliController-91: Error en Controladores Redes, no se puede cargar el Incentivado. Kestrel is "
        "brokencon la red num 1"));
    EXPECT_EQ(log.count("PubliController-91"), 1);
}

TEST_F(Waterfall, PreloadBeforeTheRegistryLogsOneLinePerControllerObject) {
    startReady("", {"Admob", "Kestrel", "Nuestra"});
    log.clear();
    pc().cargarIncentivado();
    // The loop follows the three configured controller objects, not the registry, so it logs
    // positions 0 to 2 even though there is nothing to ask.
    EXPECT_EQ(log.count("aaa PubliController-91: Error en Controladores Redes, no se puede cargar el Incentivado. "), 3);
    EXPECT_TRUE(log.contains("con la red num 2"));
    EXPECT_TRUE(journal().empty());
}

TEST_F(Waterfall, HidingStopsAtTheFirstFailure) {
    startReady(kAdmobThenNuestra, {"Admob", "Kestrel", "Nuestra"});
    journal().clear();
    // Unlike the preload, hiding gives up at the first exception: Nuestra keeps its banner, and no
    // error line tells of it.
    red("Kestrel").fails = true;
    pc().OcultarBanners();
    EXPECT_EQ(journal(), (Journal{"Admob.ocultarBanner", "Kestrel.ocultarBanner"}));
    EXPECT_FALSE(log.contains("error:"));
}

// Scene loads after the first start: hide, banners in banner scenes, an interstitial elsewhere.
struct SceneLoadCase {
    const char* name;
    // Comma-separated scene names, matched exactly: case counts and blanks are not trimmed.
    std::string conBanners;
    // Scenes listed here get no interstitial; a scene missing from the list does get one.
    std::string sinInters;
    const char* scene;
    Journal expected;
};

class SceneLoads : public Waterfall, public ::testing::WithParamInterface<SceneLoadCase> {};

TEST_P(SceneLoads, HideThenAskForWhatTheSceneLists) {
    const SceneLoadCase& c = GetParam();
    // The lists are set in the callback that startWith takes, so they are in place before the
    // scene load under test.
    startWith(kAdmobThenNuestra, {"Admob", "Nuestra"}, [&](PubliController& p) {
        p.escenasConBanners = c.conBanners;
        p.escenasSinInters = c.sinInters;
    });
    EXPECT_EQ(journal(), (Journal{"Admob.inicializar", "Nuestra.inicializar"}))
        << "the scene the mediation starts in gets no handling";
    journal().clear();
    addPlainScene("Scene2");
    world.scenes().load(c.scene);
    world.frame(kFrame);
    EXPECT_EQ(journal(), c.expected);
}

// Hiding reaches every controller in registration order, whichever network showed the banner.
const Journal kHide{"Admob.ocultarBanner", "Nuestra.ocultarBanner"};

Journal hideThen(Journal rest) {
    Journal j = kHide;
    j.insert(j.end(), rest.begin(), rest.end());
    return j;
}

// The two lists are independent: "Levels" in both gives a banner and no interstitial, while
// "Juego" in neither gives only the interstitial. Each match asks again, so "Levels,Levels"
// requests the banner twice. In "Main, Scene2" the second name keeps its leading blank and does
// not match, and since Scene2 is barred from interstitials, only the hiding remains.
INSTANTIATE_TEST_SUITE_P(
    Lists, SceneLoads,
    ::testing::Values(
        SceneLoadCase{"banner_and_inter", "Levels", "Splash", "Levels",
                      hideThen({"Admob.mostrarBanner 0", "Admob.mostrarInterstitial 0"})},
        SceneLoadCase{"in_both_lists", "Levels", "Splash,Levels", "Levels", hideThen({"Admob.mostrarBanner 0"})},
        SceneLoadCase{"in_neither", "Menu", "Splash", "Juego", hideThen({"Admob.mostrarInterstitial 0"})},
        SceneLoadCase{"listed_twice", "Levels,Levels", "Levels", "Levels",
                      hideThen({"Admob.mostrarBanner 0", "Admob.mostrarBanner 0"})},
        SceneLoadCase{"blank_after_comma", "Main, Scene2", "Scene2", "Scene2", kHide},
        SceneLoadCase{"case_matters", "levels", "levels", "Levels", hideThen({"Admob.mostrarInterstitial 0"})}),
    [](const ::testing::TestParamInfo<SceneLoadCase>& info) { return std::string(info.param.name); });

// Interstitial pacing driven by the wall clock. Each step asks at a second after t0 and
// says whether the request reached a network.
struct PacingStep {
    // Inter asks for placement 0, which obeys the gap; Exempt asks for placement 1, marked
    // ignorarTiempos; MoreApps goes through ClickMoreApps.
    enum Kind { Inter, Exempt, MoreApps } kind;
    int at;
    bool admitted;
};

struct PacingCase {
    const char* name;
    // JSON text for the gap table. Admitted requests use its entries in turn, and afterwards the
    // single gap of 60 seconds applies.
    const char* gaps;  // "tiempo_entre_inters"
    std::vector<PacingStep> steps;
};

class Pacing : public AdsTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(Pacing, AdmitsOnlyAfterTheGap) {
    const std::string placements = R"([{"id_ubicacion": "I-1", "nombre_ubicacion": "interstitial", "orden_redes": ["Admob"]},
        {"id_ubicacion": "I-2", "nombre_ubicacion": "interstitial", "orden_redes": ["Admob"], "ignorarTiempos": true}])";
    startWith(wrapped(std::string(R"({"tiempo_entre_inter": 60, "tiempo_entre_inters": )") + GetParam().gaps +
                      R"(, "categories": [], "ubicaciones": )" + placements + "}"),
              {"Admob"}, [](PubliController& p) { p.ordenPorDefectoInters = {"Admob", "Admob"}; });
    // Far later than the initial last-interstitial time, so the first step of each case is
    // admitted whatever its gap.
    const std::int64_t t0 = 1'750'000'000;
    for (const PacingStep& step : GetParam().steps) {
        // Cleared per step, so a non-empty journal means that this very request reached the
        // network.
        journal().clear();
        world.clock().set(t0 + step.at);
        if (step.kind == PacingStep::Inter) PubliController::cargarInter(0);
        if (step.kind == PacingStep::Exempt) PubliController::cargarInter(1);
        if (step.kind == PacingStep::MoreApps) pc().ClickMoreApps(0);
        EXPECT_EQ(!journal().empty(), step.admitted) << "request at t0 + " << step.at;
    }
}

using S = PacingStep;

// A request needs more than the gap, not exactly the gap: after one at 0, second 60 is refused and
// 61 admitted. With [30, 90] the first request uses 30, so the second waits past 90 and later ones
// past 60 (91 to 152, 152 to 213). Exempt requests leave the clock alone, or the one at 2 would
// block 61. MoreApps obeys the gap and uses up a table entry but does not move the clock, so an
// interstitial at 75 follows one at 70.
INSTANTIATE_TEST_SUITE_P(
    Gaps, Pacing,
    ::testing::Values(
        PacingCase{"default_gap", "[]", {{S::Inter, 0, true}, {S::Inter, 60, false}, {S::Inter, 61, true}}},
        PacingCase{"gap_table",
                   "[30, 90]",
                   {{S::Inter, 0, true},
                    {S::Inter, 90, false},
                    {S::Inter, 91, true},
                    {S::Inter, 151, false},
                    {S::Inter, 152, true},
                    {S::Inter, 213, true}}},
        PacingCase{"exempt_placement",
                   "[]",
                   {{S::Inter, 0, true}, {S::Exempt, 1, true}, {S::Exempt, 2, true}, {S::Inter, 60, false},
                    {S::Inter, 61, true}}},
        PacingCase{"more_apps_keeps_the_clock",
                   "[]",
                   {{S::Inter, 0, true},
                    {S::MoreApps, 1, false},
                    {S::MoreApps, 70, true},
                    {S::Inter, 75, true},
                    {S::MoreApps, 100, false}}},
        // A negative gap is a server asking for no wait, as 0 does, and cannot overflow; once
        // the table is used up the single gap of 60 s holds again.
        PacingCase{"negative_gaps_wait_for_nothing",
                   "[-1000, -2147483648]",
                   {{S::Inter, 0, true}, {S::Inter, 0, true}, {S::Inter, 0, false}}},
        PacingCase{"more_apps_moves_the_gap_cursor",
                   "[30, 90]",
                   {{S::MoreApps, 0, true}, {S::Inter, 1, true}, {S::Inter, 62, true}, {S::Inter, 100, false}}}),
    [](const ::testing::TestParamInfo<PacingCase>& info) { return std::string(info.param.name); });

// The time is stored on admission, not on display. A request that finds no controller therefore
// still makes the next interstitial wait its gap.
TEST_F(AdsTest, AnAdmittedRequestMovesTheClockEvenWithoutAController) {
    startWith("");
    world.clock().set(1'760'000'000);
    PubliController::cargarInter(0);
    EXPECT_EQ(PubliController::tiempo_ultimo_inter, 1'760'000'000);
    EXPECT_TRUE(log.contains("No hay controlador para la red Admob"));
}

}  // namespace
}  // namespace hoyo::test

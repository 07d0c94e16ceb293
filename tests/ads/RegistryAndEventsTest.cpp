/*
 * Checks how PubliController splits network orders, finds the controller for a network key, raises
 * its events and tells the time. Apart from the splitting and record tests, which need no world,
 * the cases run on the AdsTest fixture and usually bring the mediation up with startWith before
 * acting on pc(). The registry and the last interstitial time are static members, so they belong
 * to no single instance. Event handling is covered by a table: every EventCase subscribes two
 * Listeners, raises the event through its public entry point and compares what each Listener
 * recorded.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "AdsFixture.h"

namespace hoyo::test {
namespace {

const std::string kOneBanner =
    replyWith(R"([{"id_ubicacion": "B-1", "nombre_ubicacion": "banner", "orden_redes": ["Admob", "Nuestra"]}])");

// A text with n dashes gives n + 1 parts, so neighbouring or outer dashes produce empty keys:
// "-Admob-" has two dashes and yields "", "Admob", "". Spaces stay part of the key, and an empty
// text is still one empty part, not an empty list.
TEST(PubliControllerSplit, SplitsAtEveryDashWithoutTrimming) {
    struct Case {
        const char* raw;
        std::vector<std::string> parts;
    } cases[] = {{"Admob-Nuestra", {"Admob", "Nuestra"}},
                 {"Admob--Nuestra", {"Admob", "", "Nuestra"}},
                 {"", {""}},
                 {"Admob", {"Admob"}},
                 {"-Admob-", {"", "Admob", ""}},
                 {" Admob - Nuestra", {" Admob ", " Nuestra"}}};
    for (const Case& c : cases) EXPECT_EQ(PubliController::dividirRedes(c.raw), c.parts) << c.raw;
}

TEST_F(AdsTest, LookupIgnoresCaseAndTheEarlierControllerWinsATie) {
    // The first and third keys differ only in case, so both match every spelling tried below.
    // Comparing against the component of "RedAdmob" shows that position 0 wins.
    startWith(kOneBanner, {"Admob", "Kestrel", "admob"});
    for (const char* key : {"Admob", "ADMOB", "admob"}) {
        Ref<InControladorRedParent> found = PubliController::getControladorRed(key);
        ASSERT_TRUE(found) << key;
        EXPECT_EQ(found.get(), world.find("RedAdmob")->getComponent<FakeRed>()) << key;
    }
    // A key that no controller has is an ordinary miss: it logs the 123 line and returns an empty
    // reference. The 153 line is kept for lookups that fail on the way, so its absence matters
    // here.
    log.clear();
    EXPECT_FALSE(PubliController::getControladorRed("Nuestra"));
    EXPECT_TRUE(log.contains("aaa PubliController-142: Obteniendo el controlador para la red: Nuestra"));
    EXPECT_TRUE(log.contains("aaa PubliController-123: No hay ningún manejador de red para Nuestra"));
    EXPECT_FALSE(log.contains("PubliController-153"));
}

// startWith is left out on purpose, so the lookup has no registry to walk. It must return an empty
// reference and log an error line instead of letting the failure reach the caller.
TEST_F(AdsTest, LookupBeforeTheRegistryExistsFailsWithTheErrorLine) {
    EXPECT_FALSE(PubliController::getControladorRed("Admob"));
    EXPECT_TRUE(log.contains("error: aaa PubliController-153: Error obteniendo el controlador para la red: "));
    EXPECT_FALSE(log.contains("PubliController-123"));
}

TEST_F(AdsTest, AMissingOrBareObjectLeavesAnEmptyPositionAndTheOthersStart) {
    server = std::make_unique<ConfigServer>(kOneBanner);
    addMediationScene("Menu", {"Admob", "Nuestra"}, [](PubliController& p) {
        GameObject& bare = p.world().createObject("SinControlador");
        // After the two edits the list reads RedAdmob, the object without a controller,
        // RedNuestra, null. The registry is expected to keep these four positions, with gaps at 1
        // and 3, instead of closing up.
        p.controladoresRedes.insert(p.controladoresRedes.begin() + 1, Ref<GameObject>(bare));
        p.controladoresRedes.push_back(nullptr);
        p.world().find("RedAdmob")->getComponent<FakeRed>()->failsToStart = true;
    });
    world.loadSceneNow("Menu");
    ASSERT_TRUE(runUntilConfigured());
    ASSERT_TRUE(PubliController::manejadoresRedes);
    const auto& registry = *PubliController::manejadoresRedes;
    ASSERT_EQ(registry.size(), 4u);
    EXPECT_TRUE(registry[0]) << "a controller whose set-up failed stays registered";
    EXPECT_FALSE(registry[1]);
    EXPECT_TRUE(registry[2]);
    EXPECT_FALSE(registry[3]);
    EXPECT_EQ(journal(), (std::vector<std::string>{"Admob.inicializar", "Nuestra.inicializar"}));
    // Three positions log the line: 0 because its set-up throws, 1 because the object has no
    // controller, and 3 because the object is null. Position 2 starts normally despite its
    // neighbours.
    EXPECT_EQ(log.count("aaa PubliController-110: Error en Controladores Redes, no se puede cargar el InControladorRed. "), 3);
    EXPECT_TRUE(log.contains("InControladorRed. sdk refused to start"));

    log.clear();
    // The walk goes from the front and stops at the first match. "Admob" is met at position 0, but
    // the search for "Nuestra" reaches the gap at position 1 first and fails there, although its
    // controller is registered at position 2.
    EXPECT_TRUE(PubliController::getControladorRed("Admob")) << "found before the empty position";
    EXPECT_FALSE(PubliController::getControladorRed("Nuestra")) << "the empty position lies before it";
    EXPECT_TRUE(log.contains("aaa PubliController-153: Error obteniendo el controlador para la red: "));
}

// Records what a handler saw.
struct Listener {
    std::vector<std::string> seen;
    PubliController* sender = nullptr;
    bool throws = false;
    void onIncentivado(PubliController* s, const IncentivadoEventArgs& a) { note(s, "inc:" + a.Red); }
    void onInter(PubliController* s, const InterstitialEventArgs& a) { note(s, "int:" + a.Red); }
    void note(PubliController* s, std::string what) {
        sender = s;
        seen.push_back(std::move(what));
        // The throw comes after the note is stored, so a failing Listener still proves that it was
        // called.
        if (throws) throw std::runtime_error("handler broke");
    }
};

TEST_F(AdsTest, AHandlerSubscribedTwiceRunsTwiceAndOneUnsubscribeLeavesOne) {
    startWith(kOneBanner);
    Listener l;
    auto h = PubliController::IncentivadoHandler::bind(&l, &Listener::onIncentivado);
    pc().add_DarRecompensaIncentivado(h);
    pc().add_DarRecompensaIncentivado(h);
    pc().RecompensaIncentivado("Admob");
    EXPECT_EQ(l.seen, (std::vector<std::string>{"inc:Admob", "inc:Admob"}));
    EXPECT_EQ(l.sender, &pc());
    // Subscriptions behave like a list that allows duplicates. Two adds give two calls, one remove
    // leaves a single call (2 + 1 = 3 entries), the next empties the list, and a further remove is
    // ignored.
    pc().remove_DarRecompensaIncentivado(h);
    pc().RecompensaIncentivado("Nuestra");
    EXPECT_EQ(l.seen.size(), 3u);
    pc().remove_DarRecompensaIncentivado(h);
    pc().remove_DarRecompensaIncentivado(h);
    pc().RecompensaIncentivado("Nuestra");
    EXPECT_EQ(l.seen.size(), 3u);
}

TEST(EventArgs, RecordsStartAsUnknownUntilGivenAKey) {
    IncentivadoEventArgs a;
    InterstitialEventArgs b;
    EXPECT_EQ(a.getRed(), "Unknown");
    EXPECT_EQ(b.Red, "Unknown");
    b.setRed("Nuestra");
    EXPECT_EQ(b.getRed(), "Nuestra");
}

// Each event with its entry point, and whether a failing handler reaches the caller.
struct EventCase {
    // Also becomes the test's name suffix, so it must be unique in the table and use only
    // characters gtest accepts in names.
    const char* name;
    std::function<void(PubliController&, Listener&, Listener&)> subscribe;
    std::function<void(PubliController&)> raise;
    // True for the loaded and reward events, whose exceptions pass through to whoever raised them;
    // false for the closing and opening events, which swallow them.
    bool failureReachesCaller;
    const char* seen;
};

class HandlerFailures : public AdsTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(HandlerFailures, FollowTheirEventsRule) {
    startWith(kOneBanner);
    Listener first, second;
    first.throws = true;
    GetParam().subscribe(pc(), first, second);
    if (GetParam().failureReachesCaller)
        EXPECT_THROW(GetParam().raise(pc()), std::runtime_error);
    else
        EXPECT_NO_THROW(GetParam().raise(pc()));
    // Holds under both rules: the first failure ends the handler list, and only what happens to
    // the exception afterwards differs.
    EXPECT_EQ(first.seen, (std::vector<std::string>{GetParam().seen}));
    EXPECT_TRUE(second.seen.empty()) << "the handlers after a failing one are skipped";
}

// Builds a subscribe step that adds the same method for two Listeners, a before b. The order
// matters because the test makes the first one throw.
template <class Handler, class Method>
auto both(void (PubliController::*add)(const Handler&), Method method) {
    return [add, method](PubliController& pc, Listener& a, Listener& b) {
        (pc.*add)(Handler::bind(&a, method));
        (pc.*add)(Handler::bind(&b, method));
    };
}

using IH = PubliController::IncentivadoHandler;
using XH = PubliController::InterstitialHandler;

INSTANTIATE_TEST_SUITE_P(
    Events, HandlerFailures,
    ::testing::Values(
        EventCase{"cargado", both<IH>(&PubliController::add_OnIncentivadoCargado, &Listener::onIncentivado),
                  [](PubliController& p) { p.IncentivadoCargado("Admob"); }, true, "inc:Admob"},
        EventCase{"recompensa", both<IH>(&PubliController::add_DarRecompensaIncentivado, &Listener::onIncentivado),
                  [](PubliController& p) { p.RecompensaIncentivado("Kestrel"); }, true, "inc:Kestrel"},
        EventCase{"cerrado", both<IH>(&PubliController::add_OnIncentivadoCerrado, &Listener::onIncentivado),
                  [](PubliController& p) { p.IncentivadoCerrado("Nuestra"); }, false, "inc:Nuestra"},
        EventCase{"opened", both<XH>(&PubliController::add_OnInterstitialOpened, &Listener::onInter),
                  [](PubliController& p) { p.InterstitialOpened("Admob"); }, false, "int:Admob"},
        EventCase{"closed", both<XH>(&PubliController::add_OnInterstitialClosed, &Listener::onInter),
                  [](PubliController& p) { p.InterstitialCerrado("Admob"); }, false, "int:Admob"}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

TEST_F(AdsTest, ASecondMediationObjectStaysInertAndRaisesTheFirstOnesEvents) {
    startWith(kOneBanner);
    PubliController* first = &pc();
    EXPECT_TRUE(world.find("PubliController")->keptAcrossLoads());
    EXPECT_EQ(log.count("aaa PubliController-1: Start()"), 1);

    log.clear();
    world.scenes().load("Menu");
    world.frame(kFrame);  // the load
    world.frame(kFrame);  // the new objects' starts
    std::vector<PubliController*> all = world.findObjectsOfType<PubliController>();
    ASSERT_EQ(all.size(), 2u);
    // The order of findObjectsOfType is not relied on, so the newcomer is picked by comparing
    // addresses.
    PubliController* second = all[0] == first ? all[1] : all[0];
    EXPECT_EQ(&pc(), first);
    EXPECT_EQ(log.count("aaa PubliController-110: Start()"), 1);
    EXPECT_FALSE(log.contains("aaa PubliController-1: Start()"));
    EXPECT_FALSE(second->gameObject().keptAcrossLoads());
    EXPECT_TRUE(second->ordenBanners.empty()) << "the inert copy builds nothing";

    Listener l;
    first->add_OnInterstitialOpened(XH::bind(&l, &Listener::onInter));
    // Raised on the inert copy, yet the handler was added to the first instance and sees that
    // instance as sender. Code holding a reference to the copy therefore still reaches the real
    // subscribers.
    second->InterstitialOpened("Nuestra");
    EXPECT_EQ(l.seen, (std::vector<std::string>{"int:Nuestra"}));
    EXPECT_EQ(l.sender, first);
}

TEST_F(AdsTest, TimeNowIsTheWorldsWallClockInWholeSeconds) {
    startWith(kOneBanner);
    world.clock().set(1'800'000'123);
    EXPECT_EQ(PubliController::Time_now(), 1'800'000'123);
    world.clock().advance(0.5);
    EXPECT_EQ(PubliController::Time_now(), 1'800'000'123) << "the same second";
    // The last interstitial is set 23 seconds before the clock's time (123 - 100), which is the
    // figure the next Time_now call must log.
    PubliController::tiempo_ultimo_inter = 1'800'000'100;
    log.clear();
    PubliController::Time_now();
    EXPECT_TRUE(log.contains("aaa Tiempo desde ultimo inter: 23"));
}

}  // namespace
}  // namespace hoyo::test

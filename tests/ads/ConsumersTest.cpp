/*
 * Checks the code that listens to the mediation: the rewarded-ad tracker, the coin counter and the
 * script commands. Each test brings a PubliController up through the fixture, adds a listener and
 * runs a frame so that it can subscribe. It then calls the report methods a network would call and
 * looks at counts, labels, stored coins or the journal. Two tests leave the mediation out on
 * purpose and expect an error line instead.
 */
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "ads/AdCommands.h"
#include "ads/CoinsController.h"
#include "platform/engine/Automation.h"
#include "platform/ui/Text.h"

namespace hoyo::test {
namespace {

const std::string kReply =
    replyWith(R"([{"id_ubicacion": "R-1", "nombre_ubicacion": "incentivado", "orden_redes": ["Admob", "Nuestra"]}])");

// A coin label with a hidden reward button, as the Debug scene builds them.
CoinsController& addCoinCounter(World& world) {
    GameObject& button = world.createObject("BotonRecompensa");
    // The text sits on a child of the button, so hiding the button hides the label with it.
    world.createObject("Texto", &button).addComponent<ui::Text>("Mostrar Incentivado Admob (+1 Coin)");
    button.setActive(false);
    GameObject& coins = world.createObject("Coins");
    coins.addComponent<ui::Text>();
    auto& counter = coins.addComponent<CoinsController>();
    // The counter must know its button before the first frame, when it starts to listen.
    counter.botonRecompensa = button;
    return counter;
}

// Searches below the object too, so the path of the button yields the text of its child.
std::string label(World& world, const std::string& path) { return world.find(path)->getComponentInChildren<ui::Text>()->text; }

TEST_F(AdsTest, TheTrackerCountsReadyReportsUntilAReload) {
    startWith(kReply);
    world.createObject("ControladorIncentivado").addComponent<ControladorIncentivado>();
    // Gives the tracker a frame to start and become the instance; the pointer read on the next
    // line would otherwise be unset.
    world.frame(kFrame);
    ControladorIncentivado& tracker = *ControladorIncentivado::_Instance;
    EXPECT_TRUE(tracker.gameObject().keptAcrossLoads());
    pc().IncentivadoCargado("Admob");
    pc().IncentivadoCargado("Nuestra");
    EXPECT_EQ(tracker.getIncentivadosCargados(), 2);
    EXPECT_TRUE(log.contains("aaab: Incentivado Cargado: Nuestra"));

    // Removes the initialisation entries, leaving only what the reload asks for.
    journal().clear();
    ControladorIncentivado::recargarIncentivados();
    // A reload takes the count from 2 back to 0 and asks each registered network again, in
    // registry order. Later reports count up from there.
    EXPECT_EQ(tracker.getIncentivadosCargados(), 0);
    EXPECT_EQ(journal(), (std::vector<std::string>{"Admob.cargarIncentivado", "Nuestra.cargarIncentivado"}));
    EXPECT_TRUE(log.contains("aaab: Recargando Incentivados"));
    pc().IncentivadoCargado("Admob");
    EXPECT_EQ(tracker.getIncentivadosCargados(), 1);
}

TEST_F(AdsTest, ALaterTrackerBecomesTheInstanceAndTheEarlierOneCountsForItself) {
    startWith(kReply);
    auto& first = world.createObject("T1").addComponent<ControladorIncentivado>();
    world.frame(kFrame);
    auto& second = world.createObject("T2").addComponent<ControladorIncentivado>();
    world.frame(kFrame);
    EXPECT_EQ(ControladorIncentivado::_Instance.get(), &second);
    pc().IncentivadoCargado("Admob");
    ControladorIncentivado::recargarIncentivados();
    // Both trackers hear the report and reach 1. The reload resets only the current instance, so
    // the earlier tracker keeps its 1 while the later one returns to 0.
    EXPECT_EQ(first.incentivados_cargados, 1);
    EXPECT_EQ(second.incentivados_cargados, 0);
}

TEST_F(AdsTest, ATrackerWithoutMediationLogsAnErrorAndStaysTheInstance) {
    // This scene has no PubliController, so the tracker starts with nothing to subscribe to.
    world.scenes().add("Vacia", [](World& w) { w.createObject("T").addComponent<ControladorIncentivado>(); });
    world.loadSceneNow("Vacia");
    world.frame(kFrame);
    EXPECT_TRUE(ControladorIncentivado::_Instance);
    EXPECT_TRUE(errorLineWith(log, {"ControladorIncentivado", "mediation"}));
}

TEST_F(AdsTest, TheCoinCounterShowsTheButtonAndAddsACoinPerReward) {
    startWith(kReply);
    addCoinCounter(world);
    world.frame(kFrame);
    EXPECT_EQ(label(world, "Coins"), "Coins: 0");

    // Each report shows the button and appends to its label, so three reports from one network
    // leave three entries.
    for (int i = 0; i < 3; ++i) pc().IncentivadoCargado("Admob");
    EXPECT_TRUE(world.find("BotonRecompensa")->activeSelf());
    EXPECT_EQ(label(world, "BotonRecompensa"),
              "Mostrar Incentivado Admob (+1 Coin)Admob Lista! Admob Lista! Admob Lista! ");

    pc().RecompensaIncentivado("Admob");
    EXPECT_FALSE(world.find("BotonRecompensa/Texto")->activeInHierarchy());
    // The reward puts the first label back. Without that, the next report would be appended to the
    // three old entries.
    EXPECT_EQ(label(world, "BotonRecompensa/Texto"), "Mostrar Incentivado Admob (+1 Coin)");
    EXPECT_EQ(label(world, "Coins"), "Coins: 1");
    EXPECT_EQ(prefs.getInt("Coins"), 1);

    pc().IncentivadoCargado("Nuestra");
    EXPECT_EQ(label(world, "BotonRecompensa"), "Mostrar Incentivado Admob (+1 Coin)Nuestra Lista! ");
    pc().InterstitialOpened("Admob");
    pc().InterstitialCerrado("Admob");
    EXPECT_TRUE(log.contains("bbb: Inter abierto: Admob"));
    EXPECT_TRUE(log.contains("bbb: Inter cerrado: Admob"));
}

TEST_F(AdsTest, CoinsSurviveARestartThroughTheSettingsStore) {
    // The process id keeps test runs that overlap from sharing one file.
    auto file = std::filesystem::temp_directory_path() / ("hoyo-coins-" + std::to_string(::getpid()) + ".sqlite3");
    // Coins left by an earlier run would be added to the expected 2.
    std::filesystem::remove(file);
    {
        Prefs stored(file);
        world.setPrefs(&stored);
        startWith(kReply);
        addCoinCounter(world);
        world.frame(kFrame);
        pc().RecompensaIncentivado("Admob");
        pc().RecompensaIncentivado("Nuestra");
        // The world must stop referring to the local store before the scope ends and destroys it.
        // Closing it there also means the reopened store reads from the file.
        world.setPrefs(&prefs);
    }
    Prefs reopened(file);
    EXPECT_EQ(reopened.getInt("Coins"), 2) << "each coin is written at once";
    std::filesystem::remove(file);
}

TEST_F(AdsTest, ACoinCounterThatGoesAwayDropsItsSubscriptions) {
    startWith(kReply);
    world.scenes().add("Debug", [](World& w) { addCoinCounter(w); });
    addPlainScene("Levels");
    world.scenes().load("Debug");
    world.frame(kFrame);
    world.frame(kFrame);
    // Leaving the scene destroys the counter, while the mediation is kept across loads and can go
    // on reporting.
    world.scenes().load("Levels");
    world.frame(kFrame);
    EXPECT_FALSE(world.find("Coins"));
    // The reports now have no counter to reach. A subscription left behind would raise the stored
    // coins above 0 or call into a destroyed component.
    pc().RecompensaIncentivado("Admob");
    pc().IncentivadoCargado("Admob");
    pc().InterstitialOpened("Admob");
    EXPECT_EQ(prefs.getInt("Coins"), 0);
    EXPECT_FALSE(log.contains("Coinscontroller-33"));
}

// Runs script lines against the test's world.
class Host : public ScriptHost {
public:
    // Keeps a reference, so the world must outlive the host.
    explicit Host(World& w) : world_(w) {}
    World& world() override { return world_; }
    void runFrames(int frames) override {
        // Uses the fixture's fixed step, so script time does not depend on the speed of the
        // machine.
        for (int i = 0; i < frames; ++i) world_.frame(kFrame);
    }
    void print(const std::string&) override {}
    void quit(int) override {}
    double frameTime() const override { return kFrame; }

private:
    World& world_;
};

TEST_F(AdsTest, ScriptCommandsAskTheMediation) {
    startWith(replyWith(
        R"([{"id_ubicacion": "R-1", "nombre_ubicacion": "incentivado", "orden_redes": ["Nuestra"]},
            {"id_ubicacion": "B-1", "nombre_ubicacion": "banner", "orden_redes": ["Admob"]}])"));
    journal().clear();
    Automation automation;
    // The commands must be registered before parsing, because parse checks their arguments.
    addAdCommands(automation);
    std::string error;
    auto script = automation.parse("ad-banner 0\nad-inter 0\nad-rewarded 0\nad-preload\nad-hide\n", error);
    ASSERT_TRUE(script) << error;
    Host host(world);
    bool stop = false;
    automation.run(*script, host, stop);
    // The reply names no interstitial, so that request follows the default order, which begins
    // with Admob. The rewarded request goes to Nuestra, the only key in its order. Preload and
    // hide address no placement and reach every network in registry order.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Admob.mostrarBanner 0", "Admob.mostrarInterstitial 0",
                                                   "Nuestra.mostrarIncentivado 0", "Admob.cargarIncentivado",
                                                   "Nuestra.cargarIncentivado", "Admob.ocultarBanner",
                                                   "Nuestra.ocultarBanner"}));
    // Covers a missing argument, one that is no number, one too many, and one given to a command
    // that takes none. All are refused while parsing, before any line runs.
    for (const char* bad : {"ad-banner", "ad-inter x", "ad-rewarded 1 2", "ad-preload 0"}) {
        EXPECT_FALSE(automation.parse(bad, error)) << bad;
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
}

TEST_F(AdsTest, ScriptCommandsWithoutMediationSaySo) {
    Automation automation;
    addAdCommands(automation);
    std::string error;
    auto script = automation.parse("ad-rewarded 0", error);
    ASSERT_TRUE(script);
    Host host(world);
    bool stop = false;
    // No scene was loaded, so there is no mediation: the command must log an error naming itself
    // and return.
    automation.run(*script, host, stop);
    EXPECT_TRUE(errorLineWith(log, {"ad-rewarded", "mediation"}));
}

}  // namespace
}  // namespace hoyo::test

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "AdServer.h"
#include "AdsFixture.h"
#include "ads/IncentivadoEventArgs.h"
#include "ads/networks/InAdmobController.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/sdk/SdkAdOverlay.h"

namespace hoyo::test {
namespace {

using Journal = std::vector<std::string>;

// One placement per format, AdMob first, then the house network (a fake here).
const std::string kConfig =
    R"({"id": 7, "nombre": "hoyo", "tiempo_entre_inter": 0, "tiempo_entre_inters": [], "categories": ["deportes"],
        "ubicaciones": [
          {"id_ubicacion": "B-1", "nombre_ubicacion": "banner", "orden_redes": ["Admob", "Nuestra"]},
          {"id_ubicacion": "I-1", "nombre_ubicacion": "interstitial", "orden_redes": ["Admob", "Nuestra"]},
          {"id_ubicacion": "R-1", "nombre_ubicacion": "incentivado", "orden_redes": ["Admob", "Nuestra"]}]})";

// The real ad server in-process, answering the configuration and the SDK's loads.
class LocalAdServer {
public:
    explicit LocalAdServer(const std::string& sdk)
        : server_(Scenario::parse(R"({"config": )" + kConfig + R"(, "sdk": )" + sdk + "}"),
                  PageFolder(std::filesystem::temp_directory_path()), quiet_) {
        if (server_.bind("127.0.0.1", 0) < 0) throw std::runtime_error("the ad server could not bind");
        thread_ = std::thread([this] { server_.run(); });
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port());
    }
    ~LocalAdServer() {
        server_.stop();
        thread_.join();
    }
    std::string base() const { return server_.address(); }
    int port() const { return std::stoi(base().substr(base().rfind(':') + 1)); }
    // The SDK loads recorded since the last clear, one request target each.
    std::vector<std::string> sdkLoads() {
        std::vector<std::string> out;
        auto res = client_->Get("/_requests");
        if (!res) return out;
        std::istringstream lines(res->body);
        for (std::string line; std::getline(lines, line);) {
            auto record = nlohmann::json::parse(line);
            std::string target = record.value("target", "");
            if (target.rfind("/sdk/", 0) == 0) out.push_back(target);
        }
        return out;
    }
    void clear() { client_->Post("/_reset"); }

private:
    std::ostringstream quiet_;
    AdServer server_;
    std::thread thread_;
    std::unique_ptr<httplib::Client> client_;
};

struct Listener {
    std::vector<std::thread::id> threads;
    std::vector<int> frames;
    World* world = nullptr;
    void onCargado(PubliController*, const IncentivadoEventArgs&) {
        threads.push_back(std::this_thread::get_id());
        frames.push_back(world->time().frameCount());
    }
};

class Admob : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        world.setService<MainThreadQueue>(&queue);
        world.addSystem(queue);
        world.setService<SdkAdOverlay>(&overlay);
        world.addSystem(overlay);
    }
    void TearDown() override {
        PubliController::resetClassState();  // the SDK's thread stops before the server
        // The queue and the overlay go before the world that the base class holds.
        world.removeSystem(overlay);
        world.removeSystem(queue);
        world.setService<SdkAdOverlay>(nullptr);
        world.setService<MainThreadQueue>(nullptr);
        AdsTest::TearDown();
    }

    // A configured run: the AdMob controller and a fake house network, the real ad server.
    void start(const std::string& sdk = "{}", std::function<void()> beforeStart = {}) {
        ads = std::make_unique<LocalAdServer>(sdk);
        if (beforeStart) beforeStart();
        world.scenes().add("Menu", [this](World& w) {
            GameObject& a = w.createObject("RedAdmob");
            a.addComponent<InAdmobController>().servidorSdk = ads->base();
            GameObject& n = w.createObject("RedNuestra");
            n.addComponent<FakeRed>("Nuestra");
            GameObject& m = w.createObject("PubliController");
            auto& p = m.addComponent<PubliController>();
            p.servidorPubli = ads->base();
            p.idApp = 7;
            p.versionApp = "1.0";
            p.escenasConBanners = "Menu";
            p.escenasSinInters = "";
            p.controladoresRedes = {Ref<GameObject>(a), Ref<GameObject>(n)};
        });
        world.loadSceneNow("Menu");
        ASSERT_TRUE(runUntilConfigured());
        if (!PubliController::manejadoresRedes)
            for (const std::string& line : log.lines()) ADD_FAILURE() << line;
        ASSERT_TRUE(PubliController::manejadoresRedes);
        settle();
    }

    // Frames until the SDK has nothing left to do and nothing waits for the main thread.
    // Every frame first lets the SDK's thread finish, so its callbacks reach the frame after.
    void settle() {
        for (int i = 0; i < 100; ++i) {
            if (InAdmobController::sdk) InAdmobController::sdk->waitIdle();
            if (queue.pending() == 0) return;
            world.frame(kFrame);
        }
        FAIL() << "the SDK and the main thread never settled";
    }
    void runFor(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            if (InAdmobController::sdk) InAdmobController::sdk->waitIdle();
            world.frame(kFrame);
        }
    }
    InAdmobController& admob() { return *world.find("RedAdmob")->getComponent<InAdmobController>(); }
    std::vector<std::string> loadsOf(const std::string& format) {
        std::vector<std::string> out;
        for (const std::string& t : ads->sdkLoads())
            if (t.find("format=" + format + "&") != std::string::npos) out.push_back(t);
        return out;
    }
    int bannersOnScreen() const {
        int n = 0;
        for (const auto& ad : overlay.onScreen()) n += ad.format == "banner";
        return n;
    }

    MainThreadQueue queue;
    SdkAdOverlay overlay{world};
    std::unique_ptr<LocalAdServer> ads;
};

TEST_F(Admob, TakesItsIdentityAndPreloadsOneInterstitialOnceTheSdkIsUp) {
    start();
    EXPECT_EQ(admob().red, "Admob");
    EXPECT_EQ(admob().nombrePublico, "Google Admob");
    EXPECT_TRUE(InAdmobController::sdk->initialized());
    auto inters = loadsOf("interstitial");
    ASSERT_EQ(inters.size(), 1u);
    EXPECT_NE(inters[0].find("unit=" + admob().AdmobInter), std::string::npos) << inters[0];
    EXPECT_TRUE(loadsOf("banner").empty());
    EXPECT_TRUE(loadsOf("rewarded").empty());
}

// "npa=1" on every format unless the stored answer is 1; a device never asked counts as 1.
TEST_F(Admob, AsksForNonPersonalisedAdsUnlessTheStoredAnswerIsAcceptance) {
    start();
    struct Case {
        std::optional<int> stored;
        bool npa;
    };
    const Case cases[] = {{std::nullopt, false}, {1, false}, {2, true}, {0, true}, {7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "never asked");
        if (c.stored) prefs.setInt(InAdmobController::kClaveConsentimiento, *c.stored);
        ads->clear();
        admob().mostrarBanner(0);
        admob().RequestInterstitial();
        admob().cargarIncentivado();
        settle();
        std::vector<std::string> loads = ads->sdkLoads();
        ASSERT_EQ(loads.size(), 3u);
        for (const std::string& target : loads) {
            SCOPED_TRACE(target);
            EXPECT_EQ(target.find("npa=1") != std::string::npos, c.npa);
            EXPECT_EQ(target.find("npa"), target.rfind("npa"));
        }
    }
}

// Failed rewarded loads: reloads 5, 10 and 15 s of game time after the first three
// failures, then none, however long the run goes on.
TEST_F(Admob, RetriesFailedRewardedLoadsThreeTimesOnTheGameClock) {
    start(R"({"admob": {"rewarded": {"fill": false, "error_code": 3, "error_message": "No fill."}}})");
    const char* reload = "aaab: Recargando Incentivados";
    admob().cargarIncentivado();
    settle();
    EXPECT_EQ(admob().errorCont, 1);
    struct Step {
        double seconds;
        int reloads;
    };
    // Each wait starts in the frame the failure is handled, one frame after the load.
    const Step steps[] = {{4.8, 0}, {0.4, 1}, {9.6, 1}, {0.6, 2}, {14.4, 2}, {0.8, 3}, {120.0, 3}};
    for (const Step& s : steps) {
        runFor(s.seconds);
        EXPECT_EQ(log.count(reload), s.reloads) << "at " << world.time().time() << " s";
    }
    EXPECT_EQ(admob().errorCont, 4);
    EXPECT_EQ(log.count("HandleRewardedAdFailedToLoad event received with message: No fill."), 4);
    EXPECT_FALSE(admob().isIncentivadoListo(0));
}

// The SDK calls back on its own thread; the controller's handler runs on the main thread,
// and only in a frame after the callback.
TEST_F(Admob, RunsSdkCallbacksOnTheMainThreadInALaterFrame) {
    start();
    Listener listener;
    listener.world = &world;
    pc().add_OnIncentivadoCargado(PubliController::IncentivadoHandler::bind(&listener, &Listener::onCargado));
    admob().cargarIncentivado();
    InAdmobController::sdk->waitIdle();
    int frameOfCallback = world.time().frameCount();
    EXPECT_EQ(queue.pending(), 1u) << "the SDK has called back";
    EXPECT_FALSE(admob().isIncentivadoListo(0)) << "but its handler has not run";
    EXPECT_TRUE(listener.threads.empty());
    world.frame(kFrame);
    ASSERT_EQ(listener.threads.size(), 1u);
    EXPECT_EQ(listener.threads[0], std::this_thread::get_id());
    EXPECT_NE(listener.threads[0], InAdmobController::sdk->threadId());
    EXPECT_GT(listener.frames[0], frameOfCallback);
    EXPECT_TRUE(admob().isIncentivadoListo(0));
    EXPECT_TRUE(log.contains("aaa InAdmobController-65 Incentivado Listo"));
}

// A filled ad is shown by AdMob; a no-fill hands the placement on to the next network.
struct FillCase {
    const char* format;  // the server's name of the format
    bool fill;
    const char* next;  // what the next network is asked, when AdMob has nothing
};

class AdmobFill : public Admob, public ::testing::WithParamInterface<FillCase> {};

TEST_P(AdmobFill, NoFillHandsThePlacementOnAndAFillKeepsIt) {
    const FillCase& c = GetParam();
    std::string format = c.format;
    start(R"({"admob": {")" + format + R"(": {"fill": )" + (c.fill ? "true" : "false") + "}}}");
    if (format == "rewarded") {
        pc().cargarIncentivado();
        settle();
    }
    for (const auto& ad : overlay.onScreen()) overlay.hide(ad.handle);  // the scene's own banner
    journal().clear();
    if (format == "banner") pc().cargarBanner(0);
    if (format == "interstitial") PubliController::cargarInter(0);
    if (format == "rewarded") pc().mostrarIncentivado(0);
    settle();
    if (c.next) {
        EXPECT_EQ(journal(), (Journal{c.next}));
        EXPECT_TRUE(overlay.onScreen().empty());
    } else {
        EXPECT_EQ(journal(), Journal{});
        ASSERT_EQ(overlay.onScreen().size(), 1u);
        EXPECT_EQ(overlay.onScreen()[0].network, "admob");
        EXPECT_EQ(overlay.onScreen()[0].format, format);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, AdmobFill,
                         ::testing::Values(FillCase{"banner", true, nullptr},
                                           FillCase{"banner", false, "Nuestra.mostrarBanner 0"},
                                           FillCase{"interstitial", true, nullptr},
                                           FillCase{"interstitial", false, "Nuestra.mostrarInterstitial 0"},
                                           FillCase{"rewarded", true, nullptr},
                                           FillCase{"rewarded", false, "Nuestra.mostrarIncentivado 0"}));

TEST_F(Admob, AnInterstitialNotLoadedHandsOnAndStillRequestsANewOne) {
    start(R"({"admob": {"interstitial": {"fill": false}}})");
    ads->clear();
    journal().clear();
    PubliController::cargarInter(0);
    settle();
    EXPECT_TRUE(log.contains("aaa InAdmobController-122:  Inter Admob no cargado cargando siguiente..."));
    EXPECT_EQ(journal(), (Journal{"Nuestra.mostrarInterstitial 0"}));
    EXPECT_EQ(loadsOf("interstitial").size(), 1u);
}

TEST_F(Admob, ARewardedVideoReportsTheRewardAndTheCloseAndIsNoLongerReadyOnceAsked) {
    start();
    admob().cargarIncentivado();
    settle();
    ASSERT_TRUE(admob().isIncentivadoListo(0));
    std::vector<std::string> events;
    struct Seen {
        std::vector<std::string>* out;
        void recompensa(PubliController*, const IncentivadoEventArgs& a) { out->push_back("recompensa " + a.Red); }
        void cerrado(PubliController*, const IncentivadoEventArgs& a) { out->push_back("cerrado " + a.Red); }
    } seen{&events};
    using IH = PubliController::IncentivadoHandler;
    pc().add_DarRecompensaIncentivado(IH::bind(&seen, &Seen::recompensa));
    pc().add_OnIncentivadoCerrado(IH::bind(&seen, &Seen::cerrado));
    admob().mostrarIncentivado(0);
    EXPECT_FALSE(admob().isIncentivadoListo(0)) << "cleared as soon as the show is asked";
    EXPECT_TRUE(log.contains("aaa Incentivado de Admob está listo => Mostrando"));
    EXPECT_EQ(overlay.finish(), "");
    EXPECT_EQ(overlay.close(), "");
    settle();
    EXPECT_EQ(events, (std::vector<std::string>{"recompensa Admob", "cerrado Admob"}));
}

// Mended: a second banner request destroys the view before it, so one hide clears the screen.
TEST_F(Admob, ASecondBannerRequestReplacesTheFirstViewAndOneHideClearsIt) {
    start();
    admob().ocultarBanner();
    admob().mostrarBanner(0);
    settle();
    ASSERT_EQ(bannersOnScreen(), 1);
    admob().mostrarBanner(1);
    settle();
    EXPECT_EQ(bannersOnScreen(), 1);
    EXPECT_EQ(InAdmobController::ultimoIndiceBanner, 1);
    admob().ocultarBanner();
    EXPECT_EQ(bannersOnScreen(), 0);
    admob().ocultarBanner();  // again: nothing fails
    EXPECT_EQ(bannersOnScreen(), 0);
}

// The failure names the placement of the latest request, once: the replaced view is
// destroyed, so its own failure is never heard.
TEST_F(Admob, ABannerFailingAfterASecondRequestReportsTheLatestPlacementOnce) {
    start(R"({"admob": {"banner": {"fill": false}}})");
    journal().clear();
    pc().cargarBanner(0);
    pc().cargarBanner(0);
    settle();
    EXPECT_EQ(journal(), (Journal{"Nuestra.mostrarBanner 0"}));
}

}  // namespace
}  // namespace hoyo::test

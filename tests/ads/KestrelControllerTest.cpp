/*
 * Drives the Kestrel controller inside a mediation world, with the real SDK, a local HTTP endpoint
 * for its loads and a fake second network, and checks which notices the game gets and when a
 * request moves on. A request goes from PubliController through the controller to the SDK; the SDK
 * answers on its own thread, and the answer waits in MainThreadQueue until a later frame runs it.
 * settle() alternates between the two sides until both are idle, so it stands between most actions
 * and their checks. Endpoint replies must be set before the load they are meant for, and start()
 * already loads the interstitial video.
 */
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "AdsFixture.h"
#include "ads/networks/InKestrelAdsController.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/sdk/KestrelAdsOverlayLink.h"
#include "platform/sdk/KestrelAdsSdk.h"
#include "platform/sdk/SdkAdOverlay.h"

namespace hoyo::test {
namespace {

using Journal = std::vector<std::string>;
using FinishState = KestrelAdsSdk::FinishState;
using Kestrel = InKestrelAdsController;

// The ad server's SDK endpoint for the network "kestrel": a filled reply unless a format is
// told otherwise; remembers every request.
class KestrelServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
    };
    KestrelServer() {
        server_.Get("/sdk/kestrel/load", [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on a server thread while the test reads requests or sets replies,
            // so one mutex guards both.
            std::lock_guard lock(mutex_);
            // Recorded before the reply is chosen, so failed loads count too. The default ad id
            // uses the new size: a first interstitial load gets "k-interstitial-1".
            requests_.push_back(req.target);
            std::string format = req.get_param_value("format");
            auto it = replies_.find(format);
            if (it != replies_.end()) {
                res.status = it->second.status;
                res.set_content(it->second.body, "application/json");
                return;
            }
            res.set_content(R"({"fill": true, "ad": {"id": "k-)" + format + "-" + std::to_string(requests_.size()) +
                                R"(", "title": "Test Ad", "expires_s": 3600}})",
                            "application/json");
        });
        // Closes each connection after one request, so no idle connection keeps a server thread
        // waiting.
        server_.set_keep_alive_max_count(1);
        // Binding before the thread starts makes the port known to base() from the moment the
        // constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The loop below waits for the server to be running, so that a destructor that follows at
        // once has a running server to stop.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~KestrelServer() {
        // Makes listen_after_bind() return; the join would otherwise wait forever.
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    void answer(const std::string& format, Reply reply) {
        std::lock_guard lock(mutex_);
        // Holds for every later request of this format. Formats without an entry keep the filled
        // reply.
        replies_[format] = std::move(reply);
    }
    Journal requests() const {
        // The copy is made under the lock, so the caller can walk it while requests still come in.
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    Journal requests_;
};

// A well-formed refusal: the status is 200 and only the body says there is no ad.
const KestrelServer::Reply kNoFill{200, R"({"fill": false, "error": {"code": 3, "message": "no inventory"}})"};
const KestrelServer::Reply kServerError{500, "down"};
// The object is never closed, so parsing fails although the status is 200.
const KestrelServer::Reply kGarbage{200, R"({"fill": "yes")"};

// Three banner placements, one interstitial and one rewarded, each served by Kestrel first
// and the house network second.
const std::string kKestrelFirst = replyWith(
    R"([{"id_ubicacion": "B-1", "nombre_ubicacion": "banner", "orden_redes": ["Kestrel", "Nuestra"]},
        {"id_ubicacion": "B-2", "nombre_ubicacion": "banner", "orden_redes": ["Kestrel", "Nuestra"]},
        {"id_ubicacion": "B-3", "nombre_ubicacion": "banner", "orden_redes": ["Kestrel", "Nuestra"]},
        {"id_ubicacion": "I-1", "nombre_ubicacion": "interstitial", "orden_redes": ["Kestrel", "Nuestra"]},
        {"id_ubicacion": "R-1", "nombre_ubicacion": "incentivado", "orden_redes": ["Kestrel", "Nuestra"]}])");

// A listener beside the controller's, to see on which thread the SDK calls back.
struct ThreadProbe : KestrelAdsSdk::Listener {
    std::mutex mutex;
    std::vector<std::thread::id> threads;
    void note() {
        std::lock_guard lock(mutex);
        threads.push_back(std::this_thread::get_id());
    }
    void onKestrelAdsReady(const std::string&) override { note(); }
    void onKestrelAdsDidError(const std::string&) override { note(); }
    void onKestrelAdsDidStart(const std::string&) override { note(); }
    void onKestrelAdsDidFinish(const std::string&, FinishState) override { note(); }
};

// A mediation whose registry holds the real Kestrel controller and a fake house network,
// with the SDK talking to a local endpoint.
class KestrelTest : public AdsTest {
protected:
    // One notice as the game heard it, with the thread it ran on and the value of frames at that
    // moment.
    struct Notice {
        std::string what;
        std::thread::id thread;
        int frame;
    };

    void SetUp() override {
        AdsTest::SetUp();
        // As a service the queue can be found by code that posts to it; as a system it is drained
        // by world.frame().
        world.setService<MainThreadQueue>(&queue);
        world.addSystem(queue);
        sdk = std::make_unique<KestrelAdsSdk>(endpoint.base());
        // The controller uses this SDK when it finds one in the world. One test takes it away
        // again before start().
        world.setService<KestrelAdsSdk>(sdk.get());
        addPlainScene("Levels");
    }
    void TearDown() override {
        sdk.reset();  // joins its thread before the queue it posts to goes
        // The world is given plain pointers to this fixture's members, so they are withdrawn
        // before the members go.
        world.setService<KestrelAdsSdk>(nullptr);
        world.removeSystem(queue);
        world.setService<MainThreadQueue>(nullptr);
        PubliController::resetClassState();  // the SDK's thread stops before the overlay goes
        world.setService<SdkAdOverlay>(nullptr);
        appOverlay.reset();
        AdsTest::TearDown();
    }

    // Builds the scene and brings the mediation to rest. The first interstitial load happens in
    // here, so a test that wants it to fail sets the reply beforehand. The journal is cleared and
    // the handlers are attached last, so what a test reads afterwards comes from its own actions.
    void start() {
        server = std::make_unique<ConfigServer>(kKestrelFirst);
        world.scenes().add("Menu", [this](World& w) {
            GameObject& k = w.createObject("RedKestrel");
            // The order matters: the editor test finds the mocks as children 0, 1 and 2. All start
            // inactive.
            for (const char* mock : {"BannerMock", "InterMock", "RewardedMock"}) w.createObject(mock, &k).setActive(false);
            auto& c = k.addComponent<Kestrel>();
            c.appID = "4711";
            c.modoTest = true;
            // Needed when the controller makes its own SDK, which then loads from this same
            // endpoint.
            c.servidorSdk = endpoint.base();
            c.direccionPoliticas = "http://127.0.0.1/politicas/kestrel.html";
            GameObject& n = w.createObject("RedNuestra");
            n.addComponent<FakeRed>("Nuestra");
            GameObject& m = w.createObject("PubliController");
            auto& pc = m.addComponent<PubliController>();
            pc.servidorPubli = server->base();
            pc.idApp = 42;
            pc.ordenPorDefectoBanners = {"Nuestra", "Nuestra", "Nuestra"};  // three banner placements
            pc.escenasConBanners = "Menu,Juego";
            pc.escenasSinInters = "Menu,Splash";
            pc.controladoresRedes = {Ref<GameObject>(k), Ref<GameObject>(n)};
        });
        world.loadSceneNow("Menu");
        // A failed ASSERT leaves only start(), not the test that called it.
        ASSERT_TRUE(runUntilConfigured()) << "the configuration step never ended";
        settle();
        journal().clear();
        notices.clear();
        subscribe();
    }

    // Frames until the SDK's thread and the main-thread queue have nothing left.
    void settle() {
        // Waiting comes first because the SDK may still post to the queue; only then does an empty
        // queue mean that nothing is left. A frame may in turn give the SDK new work, such as
        // loading a shown video again, hence the loop. The limit of 20 turns endless ping-pong
        // into a failure instead of a hang.
        for (int i = 0; i < 20; ++i) {
            // Falls back to the controller's own SDK when the fixture has none, and skips the wait
            // when neither exists.
            if (KestrelAdsSdk* s = sdk ? sdk.get() : Kestrel::sdkPropio.get()) s->waitIdle();
            if (queue.pending() == 0) return;
            frame();
        }
        FAIL() << "the SDK and the game kept handing work to each other";
    }
    void frame() {
        // Counted before the frame runs, so a notice raised inside carries the number of the frame
        // that delivered it.
        ++frames;
        world.frame(kFrame);
    }

    void subscribe() {
        auto inc = [this](const char* what) {
            // The address of the name is the second half of the key and tells apart handlers that
            // share the same this. The handler keeps the pointer too, so names must be string
            // literals or live as long.
            return PubliController::IncentivadoHandler::keyed(this, reinterpret_cast<std::uintptr_t>(what),
                                                              [this, what](PubliController*, const IncentivadoEventArgs& a) {
                                                                  note(what, a.getRed());
                                                              });
        };
        auto inter = [this](const char* what) {
            return PubliController::InterstitialHandler::keyed(this, reinterpret_cast<std::uintptr_t>(what),
                                                               [this, what](PubliController*, const InterstitialEventArgs& a) {
                                                                   note(what, a.getRed());
                                                               });
        };
        pc().add_OnIncentivadoCargado(inc("cargado"));
        pc().add_OnIncentivadoCerrado(inc("incentivadoCerrado"));
        pc().add_DarRecompensaIncentivado(inc("recompensa"));
        // This event comes for rewarded videos as well, so their expected lists also begin with
        // "interOpened".
        pc().add_OnInterstitialOpened(inter("interOpened"));
        pc().add_OnInterstitialClosed(inter("interCerrado"));
    }
    void note(const char* what, const std::string& red) {
        notices.push_back({std::string(what) + " " + red, std::this_thread::get_id(), frames});
    }
    Journal noticeNames() const {
        Journal out;
        for (const Notice& n : notices) out.push_back(n.what);
        return out;
    }
    // What the house network was asked to show: the requests handed on to it.
    static Journal handedOn() {
        Journal out;
        // An entry reads like "Nuestra.mostrarBanner 2". Kestrel's own shows don't appear in the
        // journal, so an empty result means the request stayed with Kestrel.
        for (const std::string& call : journal())
            if (call.find(".mostrar") != std::string::npos) out.push_back(call);
        return out;
    }
    // Usable only after start(), since the object is looked up by name and not checked.
    Kestrel& kestrel() { return *world.find("RedKestrel")->getComponent<Kestrel>(); }
    int requestsFor(const std::string& part) const {
        int n = 0;
        // Each match adds 1. The search is for a plain substring, but "unit=video" doesn't match
        // "unit=rewardedVideo", so the two videos are counted apart.
        for (const std::string& r : endpoint.requests()) n += r.find(part) != std::string::npos;
        return n;
    }

    KestrelServer endpoint;
    MainThreadQueue queue;
    std::unique_ptr<KestrelAdsSdk> sdk;
    std::unique_ptr<SdkAdOverlay> appOverlay;
    std::vector<Notice> notices;
    int frames = 0;
};

TEST_F(KestrelTest, SetUpNamesTheNetworkKeepsItsObjectAndLoadsOnlyTheInterstitialVideo) {
    start();
    EXPECT_EQ(kestrel().red, "Kestrel");
    EXPECT_EQ(kestrel().nombrePublico, "Kestrel Ads");
    EXPECT_EQ(kestrel().linkPoliticas, "http://127.0.0.1/politicas/kestrel.html");
    // Looked up in lower case although the network calls itself "Kestrel": the lookup ignores
    // case.
    EXPECT_EQ(PubliController::getControladorRed("kestrel").get(), &kestrel());
    EXPECT_TRUE(sdk->isInitialized());
    EXPECT_EQ(sdk->gameId(), "4711");
    EXPECT_TRUE(sdk->testMode());
    // The only request of the whole start-up: banners and rewarded videos wait until they are
    // asked for.
    EXPECT_EQ(endpoint.requests().size(), 1u);
    EXPECT_EQ(requestsFor("format=interstitial&unit=video"), 1);
    EXPECT_TRUE(log.contains("aaa: Inter KestrelAds-> OnKestrelAdsReady event received: video"));
    EXPECT_TRUE(notices.empty());

    world.loadSceneNow("Levels");
    ASSERT_NE(world.find("RedKestrel"), nullptr) << "the controller's object must survive scene loads";
}

TEST_F(KestrelTest, RewardedReadinessIgnoresTheIndexAndComesOnlyFromTheSdk) {
    start();
    EXPECT_FALSE(kestrel().isIncentivadoListo(0));
    pc().cargarIncentivado();
    settle();
    EXPECT_EQ(requestsFor("format=rewarded&unit=rewardedVideo"), 1);
    // There is a single rewarded placement behind all indices, so even 3 and -1 give the same
    // answer.
    for (int indice : {0, 3, -1}) EXPECT_TRUE(kestrel().isIncentivadoListo(indice)) << indice;
    // A handler for "cargado" is attached, so the silence is the controller's and not a gap in the
    // fixture.
    EXPECT_TRUE(notices.empty()) << "this network never reports a rewarded video as loaded";
}

// How each end of each kind of video is told to the mediation.
struct NoticeCase {
    bool rewarded;
    FinishState result;
    Journal expected;
    const char* warning;  // nullptr: none
};

// An interstitial gives the same three notices whichever way it ends, with "interOpened" twice. A
// rewarded video gives either the reward or the closed notice, not both, and only the two unhappy
// ends log a warning.
TEST_F(KestrelTest, EachEndOfAVideoGivesItsNotices) {
    const std::vector<NoticeCase> cases{
        {false, FinishState::Completed, {"interOpened Kestrel", "interOpened Kestrel", "interCerrado Kestrel"}, nullptr},
        {false, FinishState::Skipped, {"interOpened Kestrel", "interOpened Kestrel", "interCerrado Kestrel"}, nullptr},
        {false, FinishState::Failed, {"interOpened Kestrel", "interOpened Kestrel", "interCerrado Kestrel"}, nullptr},
        {true, FinishState::Completed, {"interOpened Kestrel", "recompensa Kestrel"}, nullptr},
        {true, FinishState::Skipped, {"interOpened Kestrel", "incentivadoCerrado Kestrel"},
         "warning: aaa: Kestrel Incentivado => Skipped by user."},
        {true, FinishState::Failed, {"interOpened Kestrel", "incentivadoCerrado Kestrel"},
         "warning: aaa: Kestrel Incentivado => The ad did not finish due to an error."},
    };
    start();
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(std::string(c.rewarded ? "rewarded " : "interstitial ") + KestrelAdsSdk::finishStateName(c.result));
        notices.clear();
        // The log runs on through all cases, so the counts are compared as differences. In the
        // last case the skipped count is already 1 and stays there, while the failed count goes
        // from 0 to 1, so warned is 1.
        int skippedBefore = log.count("Kestrel Incentivado => Skipped by user.");
        int failedBefore = log.count("Kestrel Incentivado => The ad did not finish due to an error.");
        const char* placement = c.rewarded ? "rewardedVideo" : "video";
        if (c.rewarded) {
            pc().cargarIncentivado();
            settle();
            pc().mostrarIncentivado(0);
        } else {
            PubliController::cargarInter(0);
            world.clock().advance(61);  // the next case's interstitial passes the pacing
        }
        settle();
        // The video has to be on screen before adEnded(), which does nothing for a placement that
        // isn't.
        ASSERT_EQ(sdk->onScreen().size(), 1u);
        EXPECT_EQ(sdk->onScreen()[0].placementId, placement);
        sdk->adEnded(placement, c.result);
        settle();
        EXPECT_EQ(noticeNames(), c.expected);
        int warned = log.count("Kestrel Incentivado => Skipped by user.") - skippedBefore +
                     log.count("Kestrel Incentivado => The ad did not finish due to an error.") - failedBefore;
        EXPECT_EQ(warned, c.warning ? 1 : 0);
        if (c.warning) {
            // An earlier case could satisfy this on its own; the count above ties the warning to
            // this case.
            EXPECT_TRUE(log.contains(c.warning));
        }
    }
    // Three of the six cases are interstitials and three rewarded, so each of these lines is due
    // three times.
    EXPECT_EQ(log.count("aaa: Inter KestrelAds-> OnKestrelAdsDidFinish event received: video"), 3);
    EXPECT_EQ(log.count("aaa: Inter KestrelAds-> OnKestrelAdsDidStart event received: rewardedVideo"), 3);
    EXPECT_EQ(log.count("aaa:  KestrelAds MostrarInterstitial"), 3);
    EXPECT_TRUE(handedOn().empty()) << "a served request must not reach the next network";
}

// What the player does on the test-ad overlay, and what the mediation hears of it.
struct OverlayCase {
    const char* name;
    bool rewarded;
    // Returns an empty string when the overlay took the action, otherwise the reason why not.
    std::function<std::string(SdkAdOverlay&)> act;
    Journal expected;
};

TEST_F(KestrelTest, ThePlayersActionsOnTheOverlayBecomeTheVideosEnd) {
    SdkAdOverlay overlay(world);
    KestrelAdsOverlayLink::attach(*sdk, queue, overlay);
    // finish() only marks the ad as watched to the end and leaves it on screen; the close() after
    // it brings the reward. A close() without it counts as not completed, as the "closed early"
    // case shows. A refused finish() is passed on as the reason.
    auto finishThenClose = [](SdkAdOverlay& o) {
        std::string why = o.finish();
        return why.empty() ? o.close() : why;
    };
    const std::vector<OverlayCase> cases{
        {"rewarded watched and closed", true, finishThenClose, {"interOpened Kestrel", "recompensa Kestrel"}},
        {"rewarded skipped", true, [](SdkAdOverlay& o) { return o.skip(); },
         {"interOpened Kestrel", "incentivadoCerrado Kestrel"}},
        {"rewarded closed early", true, [](SdkAdOverlay& o) { return o.close(); },
         {"interOpened Kestrel", "incentivadoCerrado Kestrel"}},
        {"interstitial closed", false, [](SdkAdOverlay& o) { return o.close(); },
         {"interOpened Kestrel", "interOpened Kestrel", "interCerrado Kestrel"}},
    };
    start();
    for (const OverlayCase& c : cases) {
        SCOPED_TRACE(c.name);
        notices.clear();
        if (c.rewarded) {
            pc().cargarIncentivado();
            settle();
            pc().mostrarIncentivado(0);
        } else {
            // Only one case shows an interstitial, so the clock need not be moved for the pacing
            // here.
            PubliController::cargarInter(0);
        }
        settle();
        std::vector<SdkAdOverlay::Shown> shown = overlay.onScreen();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].network, "kestrel");
        EXPECT_EQ(shown[0].format, c.rewarded ? "rewarded" : "interstitial");
        EXPECT_EQ(c.act(overlay), "");
        settle();
        EXPECT_TRUE(overlay.onScreen().empty());
        // Checked on both sides: the end made on the overlay must also have reached the SDK, or it
        // would still hold the ad as showing.
        EXPECT_TRUE(sdk->onScreen().empty());
        EXPECT_EQ(noticeNames(), c.expected);
    }
}

TEST_F(KestrelTest, ABannerOnTheOverlayComesAndGoesWithTheController) {
    SdkAdOverlay overlay(world);
    KestrelAdsOverlayLink::attach(*sdk, queue, overlay);
    start();
    pc().cargarBanner(0);
    settle();
    std::vector<SdkAdOverlay::Shown> shown = overlay.onScreen();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].format, "banner");
    // Hiding travels the same way as showing, from the controller through the SDK to the overlay,
    // so it needs its own settle().
    pc().OcultarBanners();
    settle();
    EXPECT_TRUE(overlay.onScreen().empty());
}

TEST_F(KestrelTest, WithoutAnSdkInTheWorldTheControllerMakesItsOwnOnTheAppsOverlay) {
    // All of this comes before start(), because the controller chooses its SDK while the scene is
    // being set up.
    sdk.reset();
    world.setService<KestrelAdsSdk>(nullptr);
    appOverlay = std::make_unique<SdkAdOverlay>(world);
    world.setService<SdkAdOverlay>(appOverlay.get());
    start();
    ASSERT_NE(Kestrel::sdkPropio, nullptr);
    EXPECT_EQ(Kestrel::sdkPropio->gameId(), "4711");
    // Shows that the controller's own SDK was given the endpoint's address from servidorSdk.
    EXPECT_EQ(requestsFor("format=interstitial&unit=video"), 1);
    pc().cargarIncentivado();
    settle();
    pc().mostrarIncentivado(0);
    settle();
    ASSERT_EQ(appOverlay->onScreen().size(), 1u);
    EXPECT_EQ(appOverlay->onScreen()[0].format, "rewarded");
    EXPECT_EQ(appOverlay->finish(), "");
    EXPECT_EQ(appOverlay->close(), "");
    settle();
    EXPECT_EQ(noticeNames(), (Journal{"interOpened Kestrel", "recompensa Kestrel"}));
}

TEST_F(KestrelTest, SdkCallbacksReachTheGameOnTheMainThreadInALaterFrame) {
    start();
    const std::thread::id main = std::this_thread::get_id();
    ASSERT_EQ(queue.mainThread(), main);
    pc().cargarIncentivado();
    // Finishes the load before the probe is added, so the probe hears only the start and the end
    // of the video.
    settle();

    auto probe = std::make_shared<ThreadProbe>();
    sdk->addListener(probe);
    pc().mostrarIncentivado(0);
    // Not settle(), which would run frames and hide the moment when the callback has happened but
    // the notice has not.
    sdk->waitIdle();  // the SDK has called back on its thread...
    ASSERT_EQ(probe->threads.size(), 1u);
    EXPECT_NE(probe->threads[0], main);
    EXPECT_TRUE(notices.empty()) << "...but nothing may run before the main thread drains it";
    // With N as this value, the frame below is N+1 and delivers "interOpened"; the next one, N+2,
    // delivers the reward.
    const int callbackFrame = frames;
    frame();
    ASSERT_EQ(noticeNames(), Journal{"interOpened Kestrel"});

    sdk->adEnded("rewardedVideo", FinishState::Completed);
    sdk->waitIdle();
    // The end has been reported on the SDK's thread, but still only the first notice is there.
    EXPECT_EQ(notices.size(), 1u);
    frame();
    ASSERT_EQ(noticeNames(), (Journal{"interOpened Kestrel", "recompensa Kestrel"}));
    for (const Notice& n : notices) {
        EXPECT_EQ(n.thread, main) << n.what;
        EXPECT_GT(n.frame, callbackFrame) << n.what;
    }
    EXPECT_EQ(notices[1].frame, callbackFrame + 2);
    for (std::thread::id t : probe->threads) EXPECT_NE(t, main);
}

// A load that gives no ad: no fill, a failing server, a reply that is not JSON.
class KestrelLoadFailure : public KestrelTest, public ::testing::WithParamInterface<KestrelServer::Reply> {};

std::string replyName(const ::testing::TestParamInfo<KestrelServer::Reply>& info) {
    static const char* const names[] = {"NoFill", "ServerError", "NotJson"};
    // Picks the name by position, so the list must keep the order and the length of the values in
    // the instantiation below.
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Replies, KestrelLoadFailure, ::testing::Values(kNoFill, kServerError, kGarbage), replyName);

TEST_P(KestrelLoadFailure, AnInterstitialVideoThatIsNotLoadedGoesToTheNextNetworkWithoutANotice) {
    // Before start(), which makes the first interstitial load.
    endpoint.answer("interstitial", GetParam());
    start();
    EXPECT_FALSE(sdk->isReady("video"));
    EXPECT_TRUE(log.contains("aaa: Inter KestrelAds-> OnKestrelAdsDidError event received: "));
    // Asks Kestrel first, as its log line shows. The video isn't ready, so the request goes on to
    // the second network with the same index 0.
    PubliController::cargarInter(0);
    settle();
    EXPECT_TRUE(log.contains("aaa:  KestrelAds MostrarInterstitial"));
    EXPECT_EQ(handedOn(), Journal{"Nuestra.mostrarInterstitial 0"});
    EXPECT_TRUE(notices.empty());
}

TEST_P(KestrelLoadFailure, AnySdkErrorMovesTheLastBannerRequestsWaterfallOn) {
    start();
    // After start(), so the interstitial video still loads and the rewarded load gives the only
    // error so far. A rewarded load is used because a banner's own failure doesn't reach the
    // listener.
    endpoint.answer("rewarded", GetParam());
    pc().cargarIncentivado();  // its failure is the SDK error
    settle();
    // Before any banner request the error moves placement 0 on: it was at Kestrel, which
    // takes it (placement 0 of this run had never been requested).
    EXPECT_EQ(PubliController::indicesCascadaBanner, (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(log.contains("aaa: Lanzando Banner Kestrel"));

    // Clears the first half's calls, so that the check below sees only where placement 2 went.
    journal().clear();
    pc().cargarBanner(2);
    settle();
    ASSERT_TRUE(sdk->bannerShown());
    // The error has nothing to do with the banner, which loaded and is showing, yet the last
    // requested placement, 2, still moves on to the second network.
    pc().cargarIncentivado();
    settle();
    EXPECT_EQ(Kestrel::ultimoIndiceBanner, 2);
    EXPECT_EQ(handedOn(), Journal{"Nuestra.mostrarBanner 2"});
    // One for each of the two failed rewarded loads; the banner added none.
    EXPECT_EQ(log.count("aaa: Inter KestrelAds-> OnKestrelAdsDidError event received: "), 2);
}

TEST_F(KestrelTest, AShownInterstitialVideoIsLoadedAgainForTheNextTime) {
    start();
    PubliController::cargarInter(0);
    settle();
    // One load at start-up and one after the show. adEnded() is never called, so the reload
    // doesn't wait for the video to end.
    EXPECT_EQ(requestsFor("unit=video"), 2);
    EXPECT_TRUE(sdk->isReady("video"));
    EXPECT_TRUE(handedOn().empty());
}

TEST_F(KestrelTest, ARewardedVideoThatIsNotLoadedStaysWithThisNetwork) {
    endpoint.answer("rewarded", kNoFill);
    start();
    pc().cargarIncentivado();
    settle();
    pc().mostrarIncentivado(0);
    settle();
    EXPECT_TRUE(log.contains(
        "aaa: Kestrel Incentivado => Rewarded video is not ready at the moment! Please try again later!"));
    EXPECT_TRUE(handedOn().empty()) << "the rewarded waterfall does not move on from this network";
    EXPECT_TRUE(notices.empty());
}

TEST_F(KestrelTest, AnAdPastItsExpiryIsNotReady) {
    // Unlike a refusal, this load succeeds; the ad merely has a lifetime of 0 seconds and is
    // expired at once.
    endpoint.answer("rewarded", {200, R"({"fill": true, "ad": {"id": "old", "title": "Test Ad", "expires_s": 0}})"});
    start();
    pc().cargarIncentivado();
    settle();
    EXPECT_FALSE(kestrel().isIncentivadoListo(0));
    pc().mostrarIncentivado(0);
    settle();
    EXPECT_TRUE(log.contains("aaa: Kestrel Incentivado => Rewarded video is not ready at the moment!"));
    // The controller asks for readiness first, so nothing is put on screen.
    EXPECT_TRUE(sdk->onScreen().empty());
    EXPECT_TRUE(sdk->isReady("video")) << "the interstitial video's reply has the default expiry";
}

TEST_F(KestrelTest, ALoadedBannerIsShownAtTheBottomCentre) {
    start();
    pc().cargarBanner(1);
    settle();
    EXPECT_TRUE(log.contains("aaa: InKestrelAdsController 40-> Cargando Banner Kestrel"));
    EXPECT_TRUE(log.contains("aaa: Banner KestrelAds-> bannerCargado event received"));
    // The request names the unit "banner"; the placement index 1 isn't part of it.
    EXPECT_EQ(requestsFor("format=banner&unit=banner"), 1);
    EXPECT_TRUE(sdk->bannerShown());
    EXPECT_EQ(sdk->bannerPosition(), KestrelAdsSdk::BannerPosition::BottomCenter);
    EXPECT_TRUE(handedOn().empty());

    pc().OcultarBanners();
    settle();
    EXPECT_FALSE(sdk->bannerShown());
    kestrel().bannerCargado();  // hidden, not destroyed: it shows again without a load
    settle();
    EXPECT_TRUE(sdk->bannerShown());
    EXPECT_EQ(requestsFor("format=banner"), 1);
}

TEST_F(KestrelTest, ABannerThatFailsToLoadIsOnlyLogged) {
    // Banners aren't loaded at start-up, so this reply is first used by cargarBanner() below.
    endpoint.answer("banner", kNoFill);
    start();
    pc().cargarBanner(0);
    settle();
    EXPECT_TRUE(log.contains("aaa: Banner KestrelAds-> bannerError event received: "));
    EXPECT_TRUE(log.contains("no inventory"));
    EXPECT_FALSE(sdk->bannerShown());
    EXPECT_FALSE(log.contains("OnKestrelAdsDidError")) << "a banner's own error is not the listener's";
    // Because the error stays out of the listener, it doesn't move the banner waterfall on either.
    EXPECT_TRUE(handedOn().empty());
}

TEST_F(KestrelTest, FinishedCallbacksForOtherPlacementsSendNothing) {
    start();
    // Called directly on the main thread without the SDK or the queue, so the notices can be
    // checked without a frame.
    Kestrel::KestrelPubliListener listener;
    // Ids are matched exactly, case included. Five ids with three results each make 15 calls and
    // no notice.
    for (const char* placement : {"Video", "RewardedVideo", "REWARDEDVIDEO", "banner", ""})
        for (FinishState result : {FinishState::Completed, FinishState::Skipped, FinishState::Failed})
            listener.onKestrelAdsDidFinish(placement, result);
    EXPECT_TRUE(notices.empty());
    // The counter-check: the same listener does answer to the exact id, so the silence above is
    // due to the names.
    listener.onKestrelAdsDidFinish("video", FinishState::Skipped);
    EXPECT_EQ(noticeNames(), Journal{"interCerrado Kestrel"});
}

TEST_F(KestrelTest, EditorTestsDriveTheMocksAndTheReward) {
    start();
    GameObject& k = *world.find("RedKestrel");
    kestrel().mostrarBannerEditorTests();
    kestrel().mostrarInterstitialEditorTests();
    kestrel().mostrarIncentivadoEditorTests();
    // The children are banner, interstitial and rewarded mock, in the order start() made them.
    EXPECT_TRUE(k.child(0)->activeSelf() && k.child(1)->activeSelf() && k.child(2)->activeSelf());
    kestrel().ocultarBannerEditorTests();
    EXPECT_FALSE(k.child(0)->activeSelf());
    // Puts away both video mocks, whichever was showing, and gives the reward without a closed
    // notice.
    kestrel().obtenerRecompensa();
    EXPECT_FALSE(k.child(1)->activeSelf());
    EXPECT_FALSE(k.child(2)->activeSelf());
    EXPECT_EQ(noticeNames(), Journal{"recompensa Kestrel"});
}

}  // namespace
}  // namespace hoyo::test

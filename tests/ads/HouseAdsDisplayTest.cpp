/*
 * Drives a house-ads controller through banners, interstitials, rewarded pages and packaged pages,
 * with a web view host that records requests instead of drawing. The fixture builds the panels and
 * buttons, puts a mediation beside them and steps one frame so that both start. Calls on the
 * controller, clicks and key presses then leave traces in the host's journal, the list of notices
 * and the captured log, which the tests compare. Closing takes two steps: the notice comes at
 * once, but the view is gone only after another frame. Time is a manual clock, so the rewarded
 * lock can be walked second by second.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LogLines.h"
#include "ads/PubliController.h"
#include "ads/networks/InNuestraController.h"
#include "analytics/InAnaliticaController.h"
#include "platform/device/AppConfig.h"
#include "platform/device/RecordingUrlOpener.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/World.h"
#include "platform/json/JsonNode.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/webview/WebViewObject.h"

namespace hoyo::test {
namespace {

namespace fs = std::filesystem;
using Journal = std::vector<std::string>;
constexpr double kFrame = 1.0 / 60.0;

// Web views that only note what they are asked, as "name: request", in one journal.
class FakeWebViewHost : public WebViewHost {
public:
    // The code that asked for the view owns it, while the host keeps a plain pointer to it in
    // live. The host must therefore outlive its views, and the destructor below takes the pointer
    // out again.
    class View : public WebView {
    public:
        View(FakeWebViewHost& host, std::string name, Callbacks callbacks)
            : host_(host), name_(std::move(name)), callbacks(std::move(callbacks)) {}
        ~View() override {
            host_.note(name_, "destroyed");
            std::erase(host_.live, this);
        }
        void setMargins(int l, int t, int r, int b) override { host_.note(name_, str("margins ", l, " ", t, " ", r, " ", b)); }
        void setVisibility(bool v) override { host_.note(name_, v ? "show" : "hide"); }
        // Kept besides the journal entry, so a test can ask for the address alone. It stays empty
        // in a view that was told to load nothing.
        void loadURL(const std::string& url) override {
            loaded = url;
            host_.note(name_, "load " + url);
        }
        void evaluateJS(const std::string& script) override { host_.note(name_, "js " + script); }
        FakeWebViewHost& host_;
        std::string name_;
        // Public so that a test can play the part of the page and call message, error or loaded
        // itself.
        Callbacks callbacks;
        std::string loaded;
    };

    std::unique_ptr<WebView> create(const std::string& name, WebView::Callbacks callbacks, bool transparent,
                                    const std::string& userAgent) override {
        // Noted before the view exists, so "create" comes first among a new view's entries. The
        // flag is written as a number, hence "transparent=0" in the expected journals.
        note(name, str("create transparent=", transparent, " agent=\"", userAgent, "\""));
        auto view = std::make_unique<View>(*this, name, std::move(callbacks));
        live.push_back(view.get());
        return view;
    }
    void note(const std::string& name, const std::string& what) { journal.push_back(name + ": " + what); }
    // The newest view still alive. When that one is destroyed, this falls back to the one created
    // before it, or to null when none is left.
    View* last() const { return live.empty() ? nullptr : live.back(); }
    Journal journal;
    std::vector<View*> live;
};

// Every notice the mediation receives from the network, in order.
struct Notices {
    Journal seen;
    // The handlers note the network name from the arguments and ignore the sender.
    void opened(PubliController*, const InterstitialEventArgs& a) { seen.push_back("opened " + a.Red); }
    void closed(PubliController*, const InterstitialEventArgs& a) { seen.push_back("closed " + a.Red); }
    void loaded(PubliController*, const IncentivadoEventArgs& a) { seen.push_back("loaded " + a.Red); }
    void reward(PubliController*, const IncentivadoEventArgs& a) { seen.push_back("reward " + a.Red); }
};

// A house-ads controller on the tree of panels it expects, beside a mediation with one
// placement of each format, before any campaign reply.
class HouseAdsDisplay : public ::testing::Test {
protected:
    // The statics are cleared first because the mediation and the identity values outlive a test.
    // The services are members of the fixture handed over by address, and are in place before the
    // controller is built.
    void SetUp() override {
        PubliController::resetClassState();
        InAnaliticaController::resetClassState();
        InAnaliticaController::IDApp = 17;
        InAnaliticaController::Version = "1.0";
        InAnaliticaController::id_telefono = "dev1";
        world.setService<WebViewHost>(&host);
        world.setService<Screen>(&screen);
        world.setService<Input>(&input);
        world.setService<UrlOpener>(&opener);
        // Any fixed time would do; the rewarded lock is checked as an offset from it.
        world.clock().set(1'700'000'000);

        auto& pc = world.createObject("PubliController").addComponent<PubliController>();
        pc.add_OnInterstitialOpened(PubliController::InterstitialHandler::bind(&notices, &Notices::opened));
        pc.add_OnInterstitialClosed(PubliController::InterstitialHandler::bind(&notices, &Notices::closed));
        pc.add_OnIncentivadoCargado(PubliController::IncentivadoHandler::bind(&notices, &Notices::loaded));
        pc.add_DarRecompensaIncentivado(PubliController::IncentivadoHandler::bind(&notices, &Notices::reward));

        // The fixture hands none of these objects to the controller, whose start looks them up in
        // the tree, so the nesting and the components on each object are part of the set-up.
        GameObject& root = world.createObject("Nuestra");
        GameObject& inter = world.createObject("PanelInter", &root);
        holder = &world.createObject("Vistas", &inter);
        closeInter = &world.createObject("CerrarInter", &inter);
        closeInter->addComponent<ui::RectTransform>();
        closeInter->addComponent<ui::Button>();
        bannerPanel = &world.createObject("PanelBanner", &root);
        GameObject& rewarded = world.createObject("PanelIncentivado", &root);
        world.createObject("Fondo", &rewarded);
        closeRewarded = &world.createObject("CerrarIncentivado", &rewarded);
        closeRewarded->addComponent<ui::RectTransform>();
        closeRewarded->addComponent<ui::Button>();
        world.createObject("Icono", closeRewarded);
        countdown = &world.createObject("Contador", closeRewarded);
        // The "9" is a marker: the start writes another text over it, which shows that this text
        // was found.
        countdownText = &countdown->addComponent<ui::Text>("9");
        countdown->setActive(false);
        inter.setActive(false);
        rewarded.setActive(false);
        // Moves the whole tree away from the origin, so that a view placed relative to its parent
        // would end at another world position than one placed in the world.
        root.transform().setPosition({0.0f, 0.0f, 10.0f});

        // Added last, when the tree below the root is complete.
        controller = &root.addComponent<InNuestraController>();
        // Wired as the menu scene wires them.
        Ref<InNuestraController> red(controller);
        closeInter->getComponent<ui::Button>()->onClick.addListener([red] { red->clickCerrarInter(); });
        closeRewarded->getComponent<ui::Button>()->onClick.addListener([red] { red->clickCerrarIncentivado(); });
        controller->webHost = "https://web.example/";
        frame();  // starts; the mediation's own start leaves the placement tables at their defaults
        // Set after the first frame, so they hold whatever the mediation's start does to them; the
        // expected queries depend on both.
        PubliController::pais = "ES";
        PubliController::idioma = "es";
    }
    void TearDown() override {
        PubliController::resetClassState();
        InAnaliticaController::resetClassState();
    }
    // Clearing the input after the frame makes a key press count in a single frame, as a press on
    // a device would.
    void frame() {
        world.frame(kFrame);
        input.clearFrameState();
    }
    // The key is seen in the one frame stepped here and released after it, so two calls make two
    // separate presses.
    void pressBack() {
        input.pressKey("back");
        frame();
        input.releaseKey("back");
    }
    // Call it while a view is alive. The expectation records a missing one but does not stop the
    // call, and the reference is then taken from null.
    FakeWebViewHost::View& view() {
        EXPECT_NE(host.last(), nullptr);
        return *host.last();
    }
    // The match is on the name with its colon, at the start of the entry, so one view's name
    // cannot match a longer one that begins alike. The prefix is cut off: "webViewInter: show"
    // becomes "show".
    Journal journalOf(const std::string& name) const {
        Journal out;
        for (const std::string& line : host.journal)
            if (line.rfind(name + ": ", 0) == 0) out.push_back(line.substr(name.size() + 2));
        return out;
    }
    const ui::RectTransform& rect(GameObject* o) { return *o->getComponent<ui::RectTransform>(); }

    // The order of these members matters. The world is declared after the host, screen, input,
    // opener and notices, so it is destroyed before them, and views that go with it can still
    // write "destroyed" to the journal. The pointers below it refer to objects the world owns.
    LogCapture log;
    FakeWebViewHost host;
    Screen screen{1280, 1000};
    Input input;
    RecordingUrlOpener opener;
    Notices notices;
    World world{WallClock::Mode::Manual};
    InNuestraController* controller = nullptr;
    GameObject* holder = nullptr;
    GameObject* closeInter = nullptr;
    GameObject* bannerPanel = nullptr;
    GameObject* closeRewarded = nullptr;
    GameObject* countdown = nullptr;
    ui::Text* countdownText = nullptr;
};

// The query shared by the default interstitial and rewarded pages, with %s where the placement id
// belongs.
const std::string kQueryDefecto =
    "&app_origen=17&version_app=1.0&app_destino=-1&id_ubicacion=%s&id_recurso=interPorDefecto"
    "&id_campanya=CampanyaPorDefecto&idioma=es&pais=ES&plataforma=Android&id_dispositivo=dev1";

// Replaces the first %s and leaves the rest of the text alone. A text without one makes replace
// throw, since the position found is then past the end.
std::string conUbicacion(std::string text, const std::string& id) { return text.replace(text.find("%s"), 2, id); }

// The part references are read after the fixture's first frame. A rewarded page counts as ready
// though no load was asked for, since the default page is there to fall back on.
TEST_F(HouseAdsDisplay, StartFindsItsPartsAndKeepsTheFirstInstance) {
    EXPECT_EQ(controller->red, "Nuestra");
    EXPECT_EQ(controller->nombrePublico, "Zentrova");
    EXPECT_EQ(InNuestraController::esta.get(), controller);
    EXPECT_TRUE(controller->gameObject().keptAcrossLoads());
    EXPECT_EQ(controller->botonCerrarInterstitial.get(), closeInter);
    EXPECT_EQ(controller->botonCerrarIncentivado.get(), closeRewarded);
    EXPECT_EQ(controller->contador.get(), countdown);
    EXPECT_EQ(controller->contadorIncentivadoTexto.get(), countdownText);
    EXPECT_EQ(countdownText->text, "22");
    EXPECT_TRUE(controller->isIncentivadoListo(0));

    // A second instance (the menu built again) becomes the current one but is not kept.
    auto& second = world.createObject("Nuestra2").addComponent<InNuestraController>();
    frame();
    // The static reference follows the newest instance, while surviving scene loads is a privilege
    // of the first, so the two can point at different objects.
    EXPECT_EQ(InNuestraController::esta.get(), &second);
    EXPECT_FALSE(second.gameObject().keptAcrossLoads());
}

TEST_F(HouseAdsDisplay, ThePolicyPageAndTheWebHostComeFromTheAppConfiguration) {
    // The lookup function answers nothing and the remaining sources are empty, so the values come
    // from the JSON file alone.
    AppConfig config(AppConfig::Sources{fs::path(HOYO_SOURCE_DIR) / "assets/config/hoyo.json", {},
                                        [](const std::string&) { return std::optional<std::string>(); }, {}});
    // As a scene builder does it: settings first, set-up after.
    InNuestraController probe;
    // The order counts: the settings fill direccionPoliticas, and linkPoliticas has that value
    // once awake has run.
    probe.aplicarAjustes(config);
    EXPECT_EQ(probe.webHost, config.string("webHost"));
    EXPECT_EQ(probe.direccionPoliticas, config.string("webHost") + "politicas/zentrova.html");
    probe.awake();
    EXPECT_EQ(probe.linkPoliticas, probe.direccionPoliticas);
}

// The numbers fit a side of height/16, a font of height/60 and a banner top at 93 percent of the
// height, each cut to a whole number. For 719 that is 44.9 to 44, 11.98 to 11 and 668.67 to 668.
// The button's centre lies half a side in from the corner, and a full-screen page begins one side
// down, below the button.
struct SizeCase {
    int height;
    float side, x, y, font;
    int fullTop, bannerTop;
};

TEST_F(HouseAdsDisplay, CloseButtonsCountdownAndMarginsFollowTheScreenHeight) {
    for (const SizeCase& c : std::vector<SizeCase>{{1000, 62, 31, -31, 16, 62, 930}, {1920, 120, 60, -60, 32, 120, 1785},
                                                   {719, 44, 22, -22, 11, 44, 668}}) {
        SCOPED_TRACE(c.height);
        // Changed after the start, so the expectations hold only if the sizes are worked out when
        // an ad is shown. Showing an interstitial resizes the rewarded close button and the
        // countdown as well.
        screen.height = c.height;
        controller->mostrarInterstitial(0);
        for (GameObject* button : {closeInter, closeRewarded}) {
            EXPECT_EQ(rect(button).sizeDelta, glm::vec2(c.side, c.side));
            EXPECT_EQ(rect(button).anchoredPosition, glm::vec2(c.x, c.y));
        }
        EXPECT_EQ(countdownText->fontSize, c.font);
        // Entry 0 is the creation and entry 1 the margins; this holds because the journal is
        // emptied at the end of each round.
        EXPECT_EQ(journalOf("webViewInter").at(1), str("margins 0 ", c.fullTop, " 0 0"));
        controller->mostrarBanner(0);
        EXPECT_EQ(journalOf("webViewBanner").back(), "show");
        EXPECT_EQ(view().name_, "webViewBanner");
        Journal banner = journalOf("webViewBanner");
        // Searched for and not read by position, because from the second round on the journal of
        // this name also begins with the hiding of the previous banner.
        EXPECT_NE(std::find(banner.begin(), banner.end(), str("margins 0 ", c.bannerTop, " 0 0")), banner.end());
        controller->clickCerrarInter();
        // The closed view goes in this frame, so its "destroyed" entry lands in the journal before
        // the clearing and not in the next round.
        frame();
        host.journal.clear();
    }
}

// A banner differs from the full-screen pages in two ways: its view has no parent and goes with
// the scene, and showing it sends the mediation no notice.
TEST_F(HouseAdsDisplay, ABannerBeforeTheReplyShowsTheDefaultBannerInTheCurrentScene) {
    controller->mostrarBanner(0);
    EXPECT_EQ(journalOf("webViewBanner"),
              (Journal{"create transparent=0 agent=\"\"", "margins 0 930 0 0",
                       "load https://web.example/publi/htmls/defaultBannerAndroid.html?enviar_eventos=true&app_origen=17"
                       "&version_app=1.0&app_destino=-1&id_ubicacion=PorDefecto-Banner-728x90px-1"
                       "&id_recurso=bannerDefecto&id_campanya=defecto&idioma=es&pais=ES&plataforma=Android"
                       "&id_dispositivo=dev1",
                       "show"}));
    GameObject& banner = controller->webViewBanner->gameObject();
    EXPECT_EQ(banner.name(), "webViewBanner");
    EXPECT_EQ(banner.parent(), nullptr);
    EXPECT_FALSE(banner.keptAcrossLoads());
    EXPECT_TRUE(log.contains("auxConBanner mostrarBanner 0"));
    EXPECT_TRUE(notices.seen.empty());

    // A second banner makes a new view; the first is hidden and set aside, not destroyed.
    host.journal.clear();
    controller->mostrarBanner(0);
    frame();
    // Checked after a frame, by which time a destroyed view would have left live; both are still
    // there.
    EXPECT_FALSE(banner.activeSelf());
    EXPECT_EQ(journalOf("webViewBanner").front(), "hide");
    EXPECT_EQ(host.live.size(), 2u);

    // Switched on by hand so that the hiding has something to switch off. Only the current banner
    // gets a "hide", as the one set aside was hidden before, and neither view is destroyed.
    bannerPanel->setActive(true);
    host.journal.clear();
    controller->ocultarBanner();
    EXPECT_EQ(host.journal, (Journal{"webViewBanner: hide"}));
    EXPECT_FALSE(bannerPanel->activeSelf());
    EXPECT_EQ(host.live.size(), 2u);
}

TEST_F(HouseAdsDisplay, AnInterstitialBeforeTheReplyShowsTheDefaultPageOverTheGame) {
    controller->mostrarInterstitial(0);
    EXPECT_EQ(notices.seen, (Journal{"opened Nuestra"}));
    const std::string page = "https://web.example/publi/htmls/defaultInterAndroid.html?enviar_eventos=true" +
                             conUbicacion(kQueryDefecto, "PorDefecto-Interstitial-720x1080px-1");
    EXPECT_EQ(journalOf("webViewInter"),
              (Journal{"create transparent=0 agent=\"\"", "margins 0 62 0 0", "load " + page, "show"}));
    EXPECT_TRUE(log.contains("aaa InNuestraController-365: " + page));
    GameObject& v = controller->webViewInter->gameObject();
    EXPECT_EQ(v.parent(), holder);
    // The root stands at z = 10, so a position relative to the holder would have come out as 9.
    EXPECT_EQ(v.transform().position(), glm::vec3(0.0f, 0.0f, -1.0f)) << "one unit toward the viewer, kept in the world";
    EXPECT_TRUE(closeInter->parent()->activeSelf());

    // The page's callbacks are logged; a finished load asks the current view for its agent.
    view().callbacks.message("ua=Test");
    view().callbacks.error("refused");
    host.journal.clear();
    // The journal was just emptied, so the script must be the one thing a finished load asks for.
    // Its answer would come back through the message callback, in the "ua=" form played above.
    view().callbacks.loaded(page);
    EXPECT_TRUE(log.contains("aaa InNuestraController-373: CallFromJS[ua=Test]"));
    EXPECT_TRUE(log.contains("aaa InNuestraController-379:2 CallOnError[refused]"));
    EXPECT_TRUE(log.contains("aaa InNuestraController-387: CallOnLoaded[" + page + "]"));
    EXPECT_EQ(host.journal, (Journal{"webViewInter: js Kestrel.call('ua=' + navigator.userAgent)"}));

    // The close button closes it with one notice; the panel goes.
    closeInter->getComponent<ui::Button>()->click();
    // The notice is there and the reference is empty right after the click. The view itself lives
    // until the next frame, so live is checked after one.
    EXPECT_EQ(notices.seen, (Journal{"opened Nuestra", "closed Nuestra"}));
    EXPECT_FALSE(controller->webViewInter);
    EXPECT_FALSE(closeInter->parent()->activeSelf());
    frame();
    EXPECT_TRUE(host.live.empty());
    controller->clickCerrarInter();
    EXPECT_EQ(notices.seen.size(), 2u) << "nothing open, nothing to tell";
}

TEST_F(HouseAdsDisplay, TwoInterstitialsInARowAndAPolicyPageOverOne) {
    controller->mostrarInterstitial(0);
    controller->mostrarInterstitial(0);
    // The second page is announced as opened before the first is reported closed, so a listener
    // sees two openings in a row and must not take the closing for the newer page.
    EXPECT_EQ(notices.seen, (Journal{"opened Nuestra", "opened Nuestra", "closed Nuestra"}));
    frame();
    EXPECT_EQ(host.live.size(), 1u) << "the first view went with its object";

    notices.seen.clear();
    controller->mostrarURL("https://web.example/politicas/zentrova.html");
    // A plain address page closes the open interstitial but sends no "opened" of its own. Closing
    // it with the back key still sends "closed", so closings can outnumber openings.
    EXPECT_EQ(notices.seen, (Journal{"closed Nuestra"}));
    EXPECT_EQ(view().loaded, "https://web.example/politicas/zentrova.html") << "no flag, no query";
    EXPECT_EQ(controller->webViewInter->gameObject().parent(), holder);
    pressBack();
    EXPECT_EQ(notices.seen, (Journal{"closed Nuestra", "closed Nuestra"}));
    frame();
    EXPECT_TRUE(host.live.empty());
}

TEST_F(HouseAdsDisplay, AnInterstitialWithCampaignsButNoInterstitialCreativeShowsTheDefaultPage) {
    std::string error;
    controller->campanyas = InNuestraController::GetCampanyasFromJson(
        *JsonNode::parse(R"([{"_id": "c", "id_app": 3, "recursos": [{"id": "b", "url": "https://h/b.html", "tipo": "Banner"}]}])",
                         error));
    controller->mostrarInterstitial(0);
    // Only the start of the address is compared; the search is limited to position 0, so it checks
    // a prefix.
    EXPECT_EQ(view().loaded.rfind("https://web.example/publi/htmls/defaultInterAndroid.html?", 0), 0u) << view().loaded;
    // The single campaign was drawn from and the cursor wrapped from 0 to 0, so the banner search
    // below starts at the same campaign.
    EXPECT_EQ(controller->indiceCampanya, 0);
    controller->clickCerrarInter();
    EXPECT_EQ(notices.seen, (Journal{"opened Nuestra", "closed Nuestra"}));

    // The banner comes from the campaign, with the campaign's tracking values.
    controller->mostrarBanner(0);
    // The creative names no platform in the reply, yet the query says Android, so that pair does
    // not come from the creative.
    EXPECT_EQ(view().loaded,
              "https://h/b.html?enviar_eventos=true&app_origen=17&version_app=1.0&app_destino=3"
              "&id_ubicacion=PorDefecto-Banner-728x90px-1&id_recurso=b&id_campanya=c&idioma=es&pais=ES"
              "&plataforma=Android&id_dispositivo=dev1");
}

TEST_F(HouseAdsDisplay, ARewardedPageIsLockedForFifteenSecondsThenGivesOneReward) {
    // Each request to load is answered at once with its own notice, even when a page is ready
    // already.
    controller->cargarIncentivado();
    controller->cargarIncentivado();
    EXPECT_EQ(notices.seen, (Journal{"loaded Nuestra", "loaded Nuestra"}));
    notices.seen.clear();

    const std::int64_t opened = world.clock().now();
    controller->mostrarIncentivado(0);
    EXPECT_EQ(view().loaded, "https://web.example/publi/htmls/defaultIncentivadoAndroid.html?enviar_eventos=true" +
                                 conUbicacion(kQueryDefecto, "PorDefecto-Incentivado-720x1080px-1"));
    EXPECT_EQ(view().name_, "webViewIncentivado");
    EXPECT_EQ(controller->webViewIncentivado->gameObject().parent(), holder);
    EXPECT_TRUE(closeRewarded->parent()->activeSelf());
    EXPECT_TRUE(countdown->activeSelf());
    // The lock is kept as a point in time and not as a count, so it follows the clock however many
    // frames pass.
    EXPECT_EQ(controller->incentivadoBloqueadoHasta, opened + 15);
    EXPECT_TRUE(controller->isIncentivadoOpen());

    // The countdown reads the clock: 15 down to 0; neither the button nor the back key closes.
    std::vector<std::string> shown;
    // Sixteen rounds, s = 0 to 15, show 15 - s. The frame comes first so that the text belongs to
    // the new second; the click and the key are then tried in that same second. At s = 15 the text
    // reads 0 and the page is still locked.
    for (int s = 0; s <= 15; ++s) {
        world.clock().set(opened + s);
        frame();
        shown.push_back(countdownText->text);
        closeRewarded->getComponent<ui::Button>()->click();
        pressBack();
    }
    EXPECT_EQ(shown.front(), "15");
    EXPECT_EQ(shown.back(), "0");
    EXPECT_EQ(shown.size(), 16u);
    EXPECT_TRUE(countdown->activeSelf());
    EXPECT_TRUE(controller->isIncentivadoOpen());
    EXPECT_TRUE(notices.seen.empty()) << "no reward while locked";

    // The lock ends once the time is past the stored second, not on it: 15 is still locked and 16
    // is open. The stored time then goes back to 0.
    world.clock().set(opened + 16);
    frame();
    EXPECT_FALSE(countdown->activeSelf());
    EXPECT_EQ(controller->incentivadoBloqueadoHasta, 0);
    EXPECT_TRUE(log.contains("aaa: TIEMPO!!!! "));

    pressBack();
    // The reward comes with the closing, not with the end of the countdown.
    EXPECT_EQ(notices.seen, (Journal{"reward Nuestra"}));
    EXPECT_FALSE(controller->isIncentivadoOpen());
    EXPECT_FALSE(closeRewarded->parent()->activeSelf());
    // The two further closes find no open page and give nothing, which keeps a double tap from
    // paying twice.
    controller->clickCerrarIncentivado();
    closeRewarded->getComponent<ui::Button>()->click();
    EXPECT_EQ(notices.seen, (Journal{"reward Nuestra"})) << "one close, one reward";
}

TEST_F(HouseAdsDisplay, ASecondRewardedPageReplacesTheFirstAndRestartsTheLock) {
    controller->mostrarIncentivado(0);
    // Kept for the comparison below and not to be followed: it dangles once the frame has removed
    // the first view.
    FakeWebViewHost::View* first = host.last();
    // Five seconds of the first lock remain here. The new page gets a full 15 from now instead of
    // the rest, and the replaced page earns no reward.
    world.clock().advance(10);
    controller->mostrarIncentivado(0);
    EXPECT_EQ(controller->incentivadoBloqueadoHasta, world.clock().now() + 15);
    frame();
    EXPECT_EQ(host.live.size(), 1u);
    EXPECT_NE(host.last(), first);
    EXPECT_TRUE(notices.seen.empty());
}

// Store links skip the web view: both the member and the static call hand the address over
// unchanged, in the order of the calls.
TEST_F(HouseAdsDisplay, DirectLinksGoToTheUrlOpener) {
    controller->linkDirectoAURL("https://play.google.com/store/apps/details?id=x");
    InNuestraController::linkDIrectoAURLEstatico("market://details?id=y");
    EXPECT_EQ(opener.opened(), (std::vector<std::string>{"https://play.google.com/store/apps/details?id=x",
                                                         "market://details?id=y"}));
}

// The packaged-page copy, between an asset folder and a data folder of a test's own.
class HouseAdsLocalPages : public HouseAdsDisplay {
protected:
    void SetUp() override {
        HouseAdsDisplay::SetUp();
        // The process id and the test name keep tests that run side by side out of each other's
        // folders, and the removal clears what an aborted run with the same name left.
        base = fs::temp_directory_path() / ("hoyo-house-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        fs::create_directories(base / "assets" / "promo");
        fs::create_directories(base / "datos");
        // A neighbour of both permitted folders, used as the place that no read or write may
        // reach.
        fs::create_directories(base / "fuera");
        controller->carpetaAssets = base / "assets";
        controller->carpetaDatos = base / "datos";
    }
    void TearDown() override {
        // Removes the links as links and does not follow them, so the folders go without touching
        // anything they point at.
        fs::remove_all(base);
        HouseAdsDisplay::TearDown();
    }
    // Binary mode on both sides keeps the bytes as given, so a copy can be compared exactly.
    static void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        // Reads the raw bytes, blanks and zeros included. A file that is missing gives an empty
        // text, not an error.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Loads the address in a fresh full-screen view; what it loaded, or "" for nothing.
    std::string load(const std::string& address) {
        // Each call makes a new view even when the address is refused, so an empty result belongs
        // to this address and is not left over from the one before.
        controller->mostrarURL(address);
        return view().loaded;
    }
    fs::path base;
};

TEST_F(HouseAdsLocalPages, APackagedPageIsCopiedWithItsCompanionsAndLoadedFromTheDataFolder) {
    write(base / "assets/promo/mi oferta.html", "<html>page</html>");
    // The length is given because the text holds a zero byte, which would otherwise end it early.
    write(base / "assets/promo/mi oferta.jpg", std::string("\xff\xd8\0jpg", 6));
    write(base / "assets/promo/mi oferta.js", "Kestrel.call('x')");
    fs::create_directories(base / "datos/promo");
    write(base / "datos/promo/mi oferta.js", "old");  // replaced

    std::string loaded = load("promo/mi oferta.html");
    // The controller's addresses carry the resolved path, which differs from base when the
    // temporary folder is reached through a link.
    const fs::path datos = fs::canonical(base / "datos");
    // The blank is encoded in the address alone; the file on disk keeps its name, as the reads
    // below show.
    EXPECT_EQ(loaded, "file://" + (datos / "promo/mi%20oferta.html").string());
    EXPECT_EQ(read(datos / "promo/mi oferta.html"), "<html>page</html>");
    EXPECT_EQ(read(datos / "promo/mi oferta.jpg"), std::string("\xff\xd8\0jpg", 6));
    EXPECT_EQ(read(datos / "promo/mi oferta.js"), "Kestrel.call('x')");
    // Looks through the whole data folder, since a finished copy must leave no file ending in
    // ".part".
    for (const auto& entry : fs::recursive_directory_iterator(datos))
        EXPECT_EQ(entry.path().extension() == ".part", false) << entry.path();

    // A page without companions is shown all the same, with a warning for each.
    write(base / "assets/sola.html", "solo");
    // Here the .jpg and .js companions do not exist, and that must not hold the page back.
    EXPECT_EQ(load("sola.html"), "file://" + (datos / "sola.html").string());
    EXPECT_TRUE(log.contains("goes without"));
}

TEST_F(HouseAdsLocalPages, AddressesThatLeaveTheirFoldersAreRefusedWithNothingCopied) {
    write(base / "fuera/secreto.html", "secret");
    write(base / "assets/promo/p.html", "page");
    // Three links test resolved paths rather than spelling: a file in the assets that points
    // outside, the data folder's promo that leads outside, and an asset folder that does. None of
    // their addresses contains "..", so checking the text alone would let them through.
    fs::create_symlink(base / "fuera/secreto.html", base / "assets/enlace.html");
    fs::create_symlink(base / "fuera", base / "datos/promo");  // the copy would land outside
    fs::create_symlink(base / "fuera", base / "assets/salida");

    struct Case {
        std::string address;
        std::string reason;
    };
    // The page promo/p.html is a proper asset, so it is the place of the copy that gets it
    // refused. The address in capitals does not count as a web address, because the prefix test
    // minds the case, and is treated as a packaged page.
    const std::vector<Case> cases = {
        {(base / "fuera/secreto.html").string(), "it is an absolute path"},
        {"../fuera/secreto.html", "\"..\" segment"},
        {"promo/../../fuera/secreto.html", "\"..\" segment"},
        {"enlace.html", "outside the asset folder"},
        {"salida/secreto.html", "outside the asset folder"},
        {"promo/p.html", "outside the data folder"},
        {"HTTPS://web.example/p.html", "app package"},
        {"", "the address is empty"},
        {"nada.html", "cannot be made"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Emptied for each case, so an error from an earlier address cannot satisfy this one.
        log.clear();
        EXPECT_EQ(load(c.address), "");
        EXPECT_TRUE(errorLineWith(log, {"\"" + c.address + "\"", c.reason})) << "the error names the address";
    }
    EXPECT_EQ(read(base / "fuera/secreto.html"), "secret");
    std::vector<fs::path> outside;
    for (const auto& entry : fs::directory_iterator(base / "fuera")) outside.push_back(entry.path().filename());
    // The linked folder holds its one file as before, so the refused copy left neither a page nor
    // a partial file there.
    EXPECT_EQ(outside, std::vector<fs::path>{"secreto.html"}) << "nothing was written outside";
}

TEST_F(HouseAdsLocalPages, WebAddressesLoadAsTheyAreWithBlanksAsPercentTwenty) {
    // Blanks are the one thing changed, in the path and in the query. The %41 is neither decoded
    // nor encoded a second time.
    EXPECT_EQ(load("https://web.example/a b/p.html?x=a b&y=%41"), "https://web.example/a%20b/p.html?x=a%20b&y=%41");
    EXPECT_EQ(load("httpfoo"), "httpfoo") << "the test is the prefix only";
    EXPECT_TRUE(fs::is_empty(base / "datos"));
}

}  // namespace
}  // namespace hoyo::test

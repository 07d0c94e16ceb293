#include "ErrorLines.h"
#include "ShellFixture.h"
#include "ads/InControladorRedParent.h"
#include "consent/ConsentCommands.h"
#include "consent/InGDPRPopup.h"
#include "input/FakeHost.h"

namespace hoyo::test {
namespace {

constexpr const char* kBodyEN =
    "We take your right to privacy seriously and want to tell you how we use your data. You can change your "
    "choice from the settings menu at any time.\nWe collect your data to improve your experience in the app. "
    "The data shared with third parties (such as ad networks and advertisers) is used to make sure you get "
    "quality content that is relevant to you. Below you can see how our partners use your information.";
constexpr const char* kBodyES =
    "Nos tomamos muy en serio tu derecho a la privacidad y queremos informarte de la manera en que utilizamos "
    "tus datos. Puedes modificar tus preferencias desde el men\u00fa de ajustes en el momento que quieras. \n "
    "Recopilamos tus datos para mejorar la experiencia de uso dentro de la aplicaci\u00f3n.Los datos que se "
    "comparten con terceros(como los controladores de anuncios y anunciantes) se utilizan para asegurarnos que "
    "recibes un contenido de calidad y relevante para ti. A continuaci\u00f3n puedes ver como nuestros socios "
    "utilizan tu informaci\u00f3n.";

// A network controller that only carries its names.
class NamedNetwork : public InControladorRedParent {
public:
    void inicializar(PubliController&) override {}
    bool isIncentivadoListo(int) override { return false; }
    void mostrarBanner(int) override {}
    void mostrarIncentivado(int) override {}
    void mostrarInterstitial(int) override {}
    void ocultarBanner() override {}
    void cargarIncentivado() override {}
};

// The main menu reached as at start-up, with the consent popup built by the menu scene.
class ConsentFixture : public ShellTest {
protected:
    explicit ConsentFixture(const std::string& systemLanguage = "English") : ShellTest(systemLanguage) {
        InGDPRPopup::resetClassState();
    }
    ~ConsentFixture() override { InGDPRPopup::resetClassState(); }

    InGDPRPopup& popup() { return *InGDPRPopup::esta; }
    std::string label(const char* name) { return findAny(name)->getComponentInChildren<ui::Text>()->text; }
    // What a fresh read of the store file holds, as the next start would see it.
    int storedAnswer() { return Prefs(prefsFile()).getInt(InGDPRPopup::kClave, -1); }
    // The registry set-up of the mediation, as a good configuration reply triggers it.
    void setUpRegistry() {
        ASSERT_TRUE(PubliController::publiController->procesarDatosApp(
            R"(({"id": 7, "nombre": "hoyo", "tiempo_entre_inter": 60, "tiempo_entre_inters": [],
                "categories": ["deportes"], "ubicaciones": [{"id_ubicacion": "B-1", "nombre_ubicacion": "banner",
                "resolucion_ubicacion": "728x90px", "orden_redes": ["Nuestra"]}]}))"));
        frames();
    }
    GameObject& network(const std::string& name, const std::string& publicName, const std::string& link) {
        GameObject& o = world->createObject(name);
        auto& n = o.addComponent<NamedNetwork>();
        n.nombrePublico = publicName;
        n.linkPoliticas = link;
        return o;
    }
};

struct Device {
    const char* country;
    const char* systemLanguage;
    int stored;  // the answer kept from an earlier run; 0 for none
    bool shown;
    bool spanish;
};

void PrintTo(const Device& d, std::ostream* out) {
    *out << '"' << d.country << "\" " << d.systemLanguage << " stored=" << d.stored;
}

class ConsentDeviceTest : public ConsentFixture, public ::testing::WithParamInterface<Device> {
protected:
    ConsentDeviceTest() : ConsentFixture(GetParam().systemLanguage) {}
};

// Shown once to EU devices without an answer; the texts follow the system language
// whether or not it is shown, and with an answer already stored too, since the template is
// built in the device's language. Opened from the menu, the popup shows the same texts.
TEST_P(ConsentDeviceTest, AsksEuDevicesOnceInTheirLanguage) {
    const Device& d = GetParam();
    startApp();
    if (d.stored != 0) {
        prefs->setInt(InGDPRPopup::kClave, d.stored);
        ASSERT_TRUE(prefs->flush());
    }
    InAnaliticaController::pais = d.country;
    setUpRegistry();

    EXPECT_EQ(active("PanelGDPR"), d.shown);
    EXPECT_EQ(popup().isShown(), d.shown);
    if (!d.shown) {
        ASSERT_TRUE(click("Ajustes"));
        ASSERT_TRUE(click("AjustesAnuncios"));
        EXPECT_TRUE(active("PanelGDPR")) << "the menu opens it in any case";
    }
    EXPECT_EQ(label("TextoGeneral"), d.spanish ? kBodyES : kBodyEN);
    EXPECT_EQ(label("Pregunta"), d.spanish ? "\u00bfContinuar viendo anuncios relevantes para ti?"
                                           : "Keep seeing ads that are relevant to you?");
    EXPECT_EQ(label("BotonAceptarGDPR"), d.spanish ? "Aceptar" : "Accept");
    EXPECT_EQ(label("BotonRechazarGDPR"), d.spanish ? "Rechazar" : "Reject");
    EXPECT_EQ(label("Title"), d.spanish ? "Tu privacidad" : "Your privacy");
    EXPECT_EQ(storedAnswer(), d.stored == 0 ? -1 : d.stored) << "showing it stores nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ConsentDeviceTest,
    ::testing::Values(Device{"ES", "Spanish", 0, true, true}, Device{"FR", "English", 0, true, false},
                      // What devices report for Ireland, Greece and the United Kingdom.
                      Device{"IE", "English", 0, true, false}, Device{"GR", "English", 0, true, false},
                      Device{"GB", "English", 0, true, false}, Device{"gb", "English", 0, true, false},
                      // Entries the list always had, matched in either case.
                      Device{"IO", "English", 0, true, false}, Device{"io", "English", 0, true, false},
                      Device{"EL", "English", 0, true, false}, Device{"UK", "English", 0, true, false},
                      // Not gathered yet; the empty country is in every text.
                      Device{"00", "English", 0, false, false}, Device{"", "English", 0, true, false},
                      Device{"US", "Spanish", 0, false, true}, Device{"US", "English", 0, false, false},
                      Device{"ESP", "English", 0, false, false},
                      // An answer from an earlier run: never asked again, the template's texts.
                      Device{"ES", "Spanish", 1, false, true}, Device{"FR", "English", 2, false, false}));

TEST(ConsentCountriesTest, TheListIsAMembershipTestForTwoLetterCodes) {
    for (const char* eu : {"DE", "AT", "BE", "BG", "CY", "HR", "DK", "SK", "SI", "ES", "EE", "FI", "FR", "EL",
                           "HU", "IO", "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT", "UK", "CZ", "RO", "SE", "IE",
                           "GR", "GB", "ie", "Gr"})
        EXPECT_TRUE(InGDPRPopup::isEurope(eu)) << eu;
    for (const char* other : {"00", "US", "MX", "CH", "NO", "TR", "SEIE", " ES", "ES "})
        EXPECT_FALSE(InGDPRPopup::isEurope(other)) << other;
}

class ConsentAnswerTest : public ConsentFixture {};

// Each answer is on disk the moment it is given, and a later one from the menu overwrites it.
TEST_F(ConsentAnswerTest, AnswersAreWrittenToTheStoreAtOnce) {
    startApp();
    InAnaliticaController::pais = "ES";
    setUpRegistry();
    ASSERT_TRUE(active("PanelGDPR"));

    ASSERT_TRUE(click("BotonRechazarGDPR"));
    EXPECT_FALSE(active("PanelGDPR"));
    EXPECT_EQ(storedAnswer(), InGDPRPopup::kRechazado);

    ASSERT_TRUE(click("Ajustes"));
    ASSERT_TRUE(click("AjustesAnuncios"));
    ASSERT_TRUE(click("BotonAceptarGDPR"));
    EXPECT_FALSE(active("PanelGDPR"));
    EXPECT_EQ(storedAnswer(), InGDPRPopup::kAceptado);
    EXPECT_EQ(world->scenes().activeScene(), "Splash");
}

class ConsentLinksTest : public ConsentFixture {};

// One link per network in the mediation's order; each opens its page in the house-ads
// viewer over the popup, and the popup is still there when the page closes.
TEST_F(ConsentLinksTest, LinksFollowTheRegistryAndOpenInTheHouseViewer) {
    startApp();
    InNuestraController* red = InNuestraController::esta.get();
    ASSERT_TRUE(red);
    PubliController::publiController->controladoresRedes = {
        network("Admob", "Google Admob", "http://127.0.0.1:9/politicas/admob.html"),
        network("Kestrel", "Kestrel Ads", "http://127.0.0.1:9/politicas/kestrel.html"), red->gameObject()};
    InAnaliticaController::pais = "DE";
    setUpRegistry();
    ASSERT_TRUE(active("PanelGDPR"));
    ASSERT_NE(red->linkPoliticas, "unknown");

    const std::pair<const char*, std::string> links[] = {
        {"Google Admob Ads Policy", "http://127.0.0.1:9/politicas/admob.html"},
        {"Kestrel Ads Ads Policy", "http://127.0.0.1:9/politicas/kestrel.html"},
        {"Zentrova Ads Policy", red->linkPoliticas},
    };
    for (int i = 0; i < 3; ++i) {
        const std::string name = "LinkPoliticas" + std::to_string(i);
        ASSERT_TRUE(active(name.c_str())) << name;
        EXPECT_EQ(label(name.c_str()), links[i].first);
        LogCapture log;
        ASSERT_TRUE(click(name));
        EXPECT_TRUE(log.contains("load " + links[i].second)) << name;
        EXPECT_TRUE(active("PanelInterstitial")) << name;
        EXPECT_TRUE(openedUrls().empty()) << "inside the app, not in a browser";
        ASSERT_TRUE(click("BotonCerrarInterstitial"));
        EXPECT_TRUE(active("PanelGDPR"));
    }
    EXPECT_FALSE(active("LinkPoliticas3")) << "a spare button stays hidden";
}

// A controller object without a controller stops the preparation there: the later links
// stay hidden and the popup is not shown by itself.
TEST_F(ConsentLinksTest, AnObjectWithoutAControllerStopsThePreparation) {
    startApp();
    InNuestraController* red = InNuestraController::esta.get();
    ASSERT_TRUE(red);
    PubliController::publiController->controladoresRedes = {
        network("Admob", "Google Admob", "http://127.0.0.1:9/politicas/admob.html"),
        world->createObject("SinControlador"), red->gameObject()};
    InAnaliticaController::pais = "DE";
    LogCapture log;
    setUpRegistry();
    EXPECT_TRUE(findAny("LinkPoliticas0")->activeSelf());
    EXPECT_FALSE(findAny("LinkPoliticas1")->activeSelf());
    EXPECT_FALSE(findAny("LinkPoliticas2")->activeSelf());
    EXPECT_FALSE(active("PanelGDPR"));
    EXPECT_TRUE(errorLineWith(log, {"InGDPRPopup", " 1 "})) << "names the position at fault: "
                                                           << testing::PrintToString(log.lines());
}

class ConsentCommandTest : public ConsentFixture {};

// One line per call, whatever the body holds, and the answer shows as hidden.
TEST_F(ConsentCommandTest, PrintsTheStateAndTextsOnOneLine) {
    Automation automation;
    addConsentCommands(automation);
    FakeHost before(*world, input);
    ASSERT_TRUE(before.run(automation, "consent\n"));
    EXPECT_EQ(before.exitCode, 1) << "no popup before the menu scene";
    EXPECT_TRUE(before.printed.empty());

    startApp();
    InAnaliticaController::pais = "ES";
    setUpRegistry();
    FakeHost host(*world, input);
    ASSERT_TRUE(host.run(automation, "consent\n"));
    ASSERT_TRUE(click("BotonAceptarGDPR"));
    ASSERT_TRUE(host.run(automation, "consent\n"));
    ASSERT_EQ(host.printed.size(), 2u);
    EXPECT_EQ(host.exitCode, 0);
    const std::string texts =
        " title=\"Your privacy\" body=\"We take your right to privacy seriously and want to tell you how we use "
        "your data. You can change your choice from the settings menu at any time.\\nWe collect your data to "
        "improve your experience in the app. The data shared with third parties (such as ad networks and "
        "advertisers) is used to make sure you get quality content that is relevant to you. Below you can see how "
        "our partners use your information.\" question=\"Keep seeing ads that are relevant to you?\" "
        "accept=\"Accept\" reject=\"Reject\" "
        "links=\"Google Admob Ads Policy|Kestrel Ads Ads Policy|Zentrova Ads Policy\"";
    EXPECT_EQ(host.printed[0], "consent shown" + texts);
    EXPECT_EQ(host.printed[1], "consent hidden" + texts);
}

}  // namespace
}  // namespace hoyo::test

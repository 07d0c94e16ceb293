/*
 * Builds the game's screens once per system language and compares the texts they hold. ScreenTexts
 * is a fixture used as a plain object: screensIn constructs it, everyScreen drives the app from
 * the main menu through the level grid into a game, and collect appends the texts found at each
 * stop to one list. The first test does this for English, then Spanish, and compares the two lists
 * index by index, so both runs must take the same steps. The second reads four main-menu labels
 * under each of four system languages.
 */
#include <algorithm>
#include <cctype>
#include <set>

#include "ShellFixture.h"
#include "game/GlobalGameManager.h"
#include "game/ballController.h"
#include "platform/i18n/Translations.h"
#include "platform/sdk/SdkAdOverlay.h"

namespace hoyo::test {
namespace {

struct Shown {
    std::string path;
    std::string text;
};

// Names and data that read the same in every language.
const std::set<std::string> kSameInEveryLanguage = {"HOYO", "M I N I G O L F", "II", "admob interstitial i1",
                                                    "kestrel rewarded r1"};

// The lambda takes unsigned char because std::isalpha is undefined for negative values, which
// UTF-8 bytes become where char is signed.
bool hasLetters(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c); });
}

// Every screen of the game built for one system language, each with everything it can
// show: inactive panels, the dialog templates and the popup are walked as well.
class ScreenTexts : public ShellTest {
public:
    explicit ScreenTexts(const std::string& systemLanguage) : ShellTest(systemLanguage) {}
    // Test leaves TestBody pure virtual; this empty body lets screensIn create the fixture outside
    // a TEST_F.
    void TestBody() override {}

    std::vector<Shown> everyScreen() {
        std::vector<Shown> out;
        prefs->setInt("LP_level-7", 1);  // the grid's first milestone: an encouragement message
        startApp();
        InAnaliticaController::pais = "ES";
        // The raw string's delimiters use up one pair of parentheses. The pair left in the text
        // belongs to the reply, whose reader drops its first and last characters.
        PubliController::publiController->procesarDatosApp(
            R"(({"id": 7, "nombre": "hoyo", "tiempo_entre_inter": 60, "tiempo_entre_inters": [],
                "categories": [], "ubicaciones": [{"id_ubicacion": "B-1", "nombre_ubicacion": "banner",
                "resolucion_ubicacion": "728x90px", "orden_redes": ["Nuestra"]}]}))");
        frames();
        EXPECT_TRUE(click("Compartir"));  // the OK dialog
        collect(out);

        open("Levels");
        collect(out);

        prefs->setInt("nivel", 1);
        open("Juego");
        auto* flow = world->find("Ball")->getComponent<ballController>();
        seconds(3.0);  // the ball settles on the tee
        // Lowers the limit to the shots already made, so the offer comes up without a shot being
        // played.
        flow->tirosMax = flow->tracker()->tirosHechos;
        frames(2);  // the extra-shots offer
        EXPECT_TRUE(DialogController::instance->current) << "no offer on screen; at rest: " << flow->tracker()->bolaquieta;

        // The SDK stand-ins' test ads; headless runs keep only their list.
        auto* overlay = world->service<SdkAdOverlay>();
        world->setHeadless(false);
        overlay->show("admob", "banner", "b1", {});
        overlay->show("admob", "interstitial", "i1", {});
        overlay->show("kestrel", "rewarded", "r1", {});
        // Switched back before frames(), so no frame runs with the world out of headless mode.
        world->setHeadless(true);
        frames();
        collect(out);
        return out;
    }

private:
    void collect(std::vector<Shown>& out) {
        for (GameObject* root : world->roots()) walk(*root, out);
    }
    // Visits a parent before its children, so equal object trees give equal sequences, as the
    // comparison by index requires. An object awaiting destruction is left out with everything
    // below it.
    void walk(GameObject& o, std::vector<Shown>& out) {
        if (o.pendingDestroy()) return;
        if (auto* t = o.getComponent<ui::Text>()) out.push_back({o.path(), t->text});
        for (GameObject* c : o.children()) walk(*c, out);
    }
};

// The list holds its own strings and outlives the world. The fixture's destructor resets the
// class-level state on return, before the next language starts.
std::vector<Shown> screensIn(const std::string& systemLanguage) {
    ScreenTexts screens(systemLanguage);
    return screens.everyScreen();
}

TEST(ScreenTextsTest, EveryTextOfEveryScreenIsInThePlayersLanguage) {
    const std::vector<Shown> english = screensIn("English");
    const std::vector<Shown> spanish = screensIn("Spanish");
    ASSERT_EQ(english.size(), spanish.size());
    ASSERT_GT(english.size(), 100u);

    const auto& es = Translations::catalogue("es").messages();
    // An entry translated from "PLAY" to "JUGAR" would put one word in each set; entries that read
    // the same in both languages go in neither.
    std::set<std::string> onlyEnglish, onlySpanish;
    for (const auto& [msgid, translation] : es)
        if (translation != msgid) {
            onlyEnglish.insert(msgid);
            onlySpanish.insert(translation);
        }

    int compared = 0;
    for (std::size_t i = 0; i < english.size(); ++i) {
        const Shown& en = english[i];
        const Shown& sp = spanish[i];
        ASSERT_EQ(en.path, sp.path) << "the screens differ in their objects";
        EXPECT_EQ(onlySpanish.count(en.text), 0u) << "Spanish on an English screen: " << en.path << " \"" << en.text
                                                  << '"';
        EXPECT_EQ(onlyEnglish.count(sp.text), 0u) << "English on a Spanish screen: " << sp.path << " \"" << sp.text
                                                  << '"';
        if (!hasLetters(en.text) || kSameInEveryLanguage.count(en.text)) continue;
        // A text without a catalogue entry is not skipped: it reaches the comparison below and
        // fails there if both screens show it alike.
        auto same = es.find(en.text);
        if (same != es.end() && same->second == en.text) continue;  // "NO"
        ++compared;
        EXPECT_NE(en.text, sp.text) << "untranslated: " << en.path;
    }
    // Keeps the test from passing because the skips above took nearly everything.
    EXPECT_GT(compared, 60);
}

struct Device {
    const char* systemLanguage;
    const char* play;
    const char* settings;
    const char* moreGames;
    const char* sound;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Device's namespace.
void PrintTo(const Device& d, std::ostream* out) { *out << d.systemLanguage; }

class MenuLanguageTest : public ShellTest, public ::testing::WithParamInterface<Device> {
protected:
    MenuLanguageTest() : ShellTest(GetParam().systemLanguage) {}
    std::string label(const std::string& button) {
        // findAny also reaches inactive objects, so SonidoON can be read without opening the
        // settings.
        GameObject* o = findAny(button);
        auto* t = o ? o->getComponentInChildren<ui::Text>() : nullptr;
        return t ? t->text : "<no label>";
    }
};

TEST_P(MenuLanguageTest, TheMainMenuSpeaksTheSystemLanguage) {
    const Device& d = GetParam();
    startApp();
    EXPECT_EQ(label("Jugar"), d.play);
    EXPECT_EQ(label("Ajustes"), d.settings);
    EXPECT_EQ(label("MasJuegos"), d.moreGames);
    EXPECT_EQ(label("SonidoON"), d.sound);
}

// The last two rows pin the fallback: Catalan and Unknown get the English labels.
INSTANTIATE_TEST_SUITE_P(SystemLanguages, MenuLanguageTest,
                         ::testing::Values(Device{"Spanish", "JUGAR", "AJUSTES", "MÁS JUEGOS", "SONIDO: SÍ"},
                                           Device{"English", "PLAY", "SETTINGS", "MORE GAMES", "SOUND: ON"},
                                           Device{"Catalan", "PLAY", "SETTINGS", "MORE GAMES", "SOUND: ON"},
                                           Device{"Unknown", "PLAY", "SETTINGS", "MORE GAMES", "SOUND: ON"}));

}  // namespace
}  // namespace hoyo::test

/*
 * Starts the app under different system languages and checks that the language number, the texts
 * of a dialog and the flag picture agree. A second test asks SystemLanguage directly, with no
 * device bridge, with a working one and with one that fails.
 */
#include "ShellFixture.h"
#include "platform/ui/Image.h"
#include "scenes/GameArt.h"
#include "shell/SystemLanguage.h"

namespace hoyo::test {
namespace {

struct Language {
    const char* systemLanguage;
    int number;
    bool spanish;
};

void PrintTo(const Language& l, std::ostream* out) { *out << l.systemLanguage; }

class LanguageTest : public ShellTest, public ::testing::WithParamInterface<Language> {
protected:
    // The base class gets the language in its constructor, before startApp runs.
    LanguageTest() : ShellTest(GetParam().systemLanguage) {}
};

TEST_P(LanguageTest, SpanishDevicesGetTheSpanishTextsAndPictures) {
    const Language& l = GetParam();
    EXPECT_EQ(SystemLanguage::number(*world), l.number);
    EXPECT_EQ(SystemLanguage::isSpanish(*world), l.spanish);

    startApp();
    ASSERT_TRUE(click("Compartir"));
    auto [title, body] = currentDialog();
    EXPECT_EQ(title, l.spanish ? "Link copiado" : "Link Copied");
    EXPECT_EQ(body, l.spanish ? "El link se ha copiado al portapapeles." : "Link copied to clipboard.");

    ASSERT_TRUE(click("Ajustes"));  // the flag is localised when its panel first opens
    GameArt art = GameArt::of(*world);
    EXPECT_EQ(findAny("Idioma")->getComponent<ui::Image>()->texture, l.spanish ? art.flagSpanish : art.flagEnglish);
}

// Catalan and Unknown stand for the fallback: everything except Spanish gets English texts and the
// English flag.
INSTANTIATE_TEST_SUITE_P(SystemLanguages, LanguageTest,
                         ::testing::Values(Language{"Spanish", 34, true}, Language{"English", 10, false},
                                           Language{"Catalan", 5, false}, Language{"Unknown", 42, false}));

TEST(SystemLanguageTest, WithoutABridgeOrWhenItFailsTheTextsAreEnglish) {
    World world(WallClock::Mode::Manual);
    EXPECT_EQ(SystemLanguage::name(world), "Unknown");
    EXPECT_FALSE(SystemLanguage::isSpanish(world));

    DeviceBridge device(DeviceBridge::Settings{{}, "es_ES", "Spanish"},
                        [](const std::string&) { return std::optional<std::string>(); });
    world.setService<DeviceBridge>(&device);
    EXPECT_TRUE(SystemLanguage::isSpanish(world));
    // The same world answered Spanish just before, so the change to English shows that the earlier
    // answer is not kept. The log capture starts after this line and sees only what the failing
    // calls write.
    device.failCall("systemLanguage", "bridge down");
    LogCapture log;
    EXPECT_FALSE(SystemLanguage::isSpanish(world));
    EXPECT_EQ(SystemLanguage::number(world), SystemLanguage::kUnknown);
    EXPECT_TRUE(log.contains("bridge down"));
}

}  // namespace
}  // namespace hoyo::test

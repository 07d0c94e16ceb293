/*
 * Checks how the controller fills its static identity fields from the device bridge, and how it
 * brings up the social SDK, activates it and pauses the game for its screens. Most tests use a
 * fixture that ties a bridge to a world, adds an instance, runs one frame and then reads the
 * static fields, the log or the journal. Those fields and the SDK's state outlive a world, so the
 * fixture resets them around each test, and a loop over cases must reset them again wherever a
 * case needs a fresh start.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "analytics/InAnaliticaController.h"
#include "platform/device/DeviceBridge.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/sdk/EventJournal.h"
#include "platform/sdk/SocialSdk.h"

namespace hoyo {
namespace {

namespace fs = std::filesystem;
using Ctl = InAnaliticaController;

// A headless world with a device bridge of its own data folder, the social SDK fresh (not
// initialised) and the journal of what it receives.
class Identity : public ::testing::Test {
protected:
    // The folder must exist before the journal is opened in it. Its name joins the process id and
    // the test name, so test processes running side by side do not share files, and leftovers
    // under the same name are cleared first.
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("hoyo-identity-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        EventJournal::open(folder_ / "analytics.jsonl");
        SocialSdk::configure(SdkProfile{});
        Ctl::resetClassState();
        device("es_ES", "Spanish");
    }
    void TearDown() override {
        // The world goes first because it was handed a raw pointer to the bridge. The journal is
        // moved off the folder before the folder is deleted.
        world.reset();
        Ctl::resetClassState();
        SocialSdk::configure(SdkProfile{});
        EventJournal::open({});
        fs::remove_all(folder_);
    }
    // Replaces bridge and world together, so a test can change the device halfway. Static class
    // state is left alone: a caller that wants the fields gathered again must also call
    // resetClassState.
    void device(const std::string& locale, const std::string& systemLanguage) {
        // The old world has to be gone before the assignment below destroys the bridge it points
        // to.
        world.reset();
        bridge = std::make_unique<DeviceBridge>(DeviceBridge::Settings{folder_, locale, systemLanguage},
                                                [](const std::string&) { return std::optional<std::string>(); });
        world = std::make_unique<World>(WallClock::Mode::Manual);
        world->setService<DeviceBridge>(bridge.get());
    }
    // One instance as a scene would set it, set up at once and started by the next frame.
    Ctl& instance(int appId = 17, const std::string& version = "3") {
        // AppID and VersionCode are written after addComponent has done the set-up but before the
        // frame that starts the component, so the start is the first step that can see them.
        GameObject& o = world->createObject("InAnaliticaController");
        Ctl& c = o.addComponent<Ctl>();
        c.AppID = appId;
        c.VersionCode = version;
        world->frame(1.0 / 60.0);
        return c;
    }
    // Counts activations by reading the journal back while it is still open, so it relies on each
    // event being on disk already. A missing file gives 0, and a line without an "event" member
    // adds 0, but a line that is not valid JSON throws and fails the test.
    int activations() const {
        int n = 0;
        std::ifstream in(folder_ / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            n += nlohmann::json::parse(line)["event"] == "fb_mobile_activate_app";
        return n;
    }

    fs::path folder_;
    // Declared before the world so that it is destroyed after it, the same order that device() and
    // TearDown keep.
    std::unique_ptr<DeviceBridge> bridge;
    std::unique_ptr<World> world;
};

// A copy of the static fields taken at one moment, so that a test can compare them all in one
// check and see them all when it fails.
struct Fields {
    std::string id_telefono, app_name, plataforma, pais, idioma;
};
Fields fields() { return {Ctl::id_telefono, Ctl::app_name, Ctl::plataforma, Ctl::pais, Ctl::idioma}; }
bool operator==(const Fields& a, const Fields& b) {
    return a.id_telefono == b.id_telefono && a.app_name == b.app_name && a.plataforma == b.plataforma &&
           a.pais == b.pais && a.idioma == b.idioma;
}
// GoogleTest finds this through the namespace of Fields and uses it to print both sides of a
// failed comparison.
std::ostream& operator<<(std::ostream& out, const Fields& f) {
    return out << "{id '" << f.id_telefono << "', app '" << f.app_name << "', plataforma '" << f.plataforma
               << "', pais '" << f.pais << "', idioma '" << f.idioma << "'}";
}

TEST(IdentitySystemLanguage, EveryNumberHasItsCodeAndTheRestAreEnglish) {
    const std::pair<int, const char*> cases[] = {
        {0, "AF"},  {3, "BY"},  {6, "ZH"},  {10, "EN"}, {17, "IW"}, {20, "IN"}, {31, "SH"}, {34, "ES"},
        {38, "UK"}, {39, "VI"}, {40, "EN"}, {41, "EN"}, {42, "EN"}, {43, "EN"}, {-1, "EN"}};
    for (auto [number, code] : cases) EXPECT_EQ(Ctl::Get2LetterISOCodeFromSystemLanguage(number), code) << number;

    // Every code is two upper-case letters, and only English, Chinese Simplified and
    // Traditional, and Unknown give "EN".
    const auto& names = DeviceBridge::systemLanguageNames();
    // The position in the list is the number handed to the lookup, so a name added to the list is
    // checked here without touching the table above.
    for (int n = 0; n < static_cast<int>(names.size()); ++n) {
        std::string code = Ctl::Get2LetterISOCodeFromSystemLanguage(n);
        EXPECT_TRUE(code.size() == 2 && std::isupper(static_cast<unsigned char>(code[0])) &&
                    std::isupper(static_cast<unsigned char>(code[1])))
            << names[n];
        // "EN" is demanded for these rows and forbidden for the others: 38 gives "UK" and passes,
        // while a code missing from the lookup that fell back to "EN" would fail here.
        bool english = names[n] == "English" || n >= 40;
        EXPECT_EQ(code == "EN", english) << names[n];
    }
}

TEST_F(Identity, TheDevicesSystemLanguageIsReadAtSetUp) {
    EXPECT_EQ(Ctl::Get2LetterISOCodeFromSystemLanguage(), "EN") << "before any instance";
    const std::pair<const char*, const char*> cases[] = {
        {"Chinese", "ZH"}, {"ChineseSimplified", "EN"}, {"Spanish", "ES"}, {"Vietnamese", "VI"}, {"Unknown", "EN"}};
    for (auto [language, code] : cases) {
        // The class state is not reset between cases, so each new instance has to read the
        // language again: the first case leaves "ZH" and the second must turn it into "EN".
        device("en_US", language);
        instance();
        EXPECT_EQ(Ctl::Get2LetterISOCodeFromSystemLanguage(), code) << language;
    }
}

TEST_F(Identity, GatheringRunsOnceWhileEveryInstanceReportsAnActivation) {
    // With the SDK already up, the instances below take the path that only activates, not the one
    // that initialises first.
    SocialSdk::init();
    instance(17, "3");
    EXPECT_TRUE(Ctl::inicializada);
    EXPECT_EQ(Ctl::IDApp, 17);
    EXPECT_EQ(Ctl::Version, "3");
    // The locale es_ES supplies both "ES" for pais and "es" for idioma.
    EXPECT_EQ(fields(), (Fields{bridge->androidId(), "Hoyo", "Android", "ES", "es"}));
    EXPECT_EQ(Ctl::id_telefono.size(), 16u);
    EXPECT_EQ(activations(), 1);

    // A second instance (the next visit of the scene) would fail every call: it reads none.
    for (const char* call : {"currentActivity", "androidId", "defaultLocale", "country"}) bridge->failCall(call, "x");
    LogCapture log;
    instance(99, "8");
    EXPECT_EQ(log.count("error:"), 0);
    EXPECT_EQ(Ctl::IDApp, 17) << "the first instance's settings stay";
    EXPECT_EQ(Ctl::Version, "3");
    EXPECT_EQ(activations(), 2);
}

TEST_F(Identity, AFailingBridgeCallStopsTheGatheringWhereItFailed) {
    // The values that a reset leaves. A field still holding them after a failure was not reached.
    const Fields none{"", "", "-", "00", "00"};
    struct Case {
        const char* call;
        Fields after;
    };
    // The id read in a successful run, for the cases that got past it.
    std::string id = DeviceBridge({folder_, "es_ES", ""}, [](const std::string&) { return std::nullopt; }).androidId();
    // The rows follow the order of the calls. A failing androidId leaves app_name and plataforma
    // unset too, so they are filled only after the id. A failing language keeps the "ES" already
    // stored: what was gathered before the failure is not rolled back.
    const Case cases[] = {
        {"currentActivity", none},
        {"contentResolver", none},
        {"androidId", none},
        {"defaultLocale", {id, "Hoyo", "Android", "00", "00"}},
        {"country", {id, "Hoyo", "Android", "00", "00"}},
        {"language", {id, "Hoyo", "Android", "ES", "00"}},
    };
    SocialSdk::init();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // The previous case ends with a successful gathering, which would make this case's first
        // instance skip the bridge and never meet the failure.
        Ctl::resetClassState();
        bridge->clearFailures();
        bridge->failCall(c.call, std::string("no ") + c.call);
        LogCapture log;
        instance(17, "3");  // the frame survives the failing start
        EXPECT_TRUE(log.contains(std::string("no ") + c.call)) << "the engine logs the failure";
        EXPECT_EQ(log.count("error:"), 1);
        EXPECT_FALSE(Ctl::inicializada);
        EXPECT_EQ(Ctl::IDApp, 17) << "step 1 ran before the failure";
        EXPECT_EQ(fields(), c.after);
        EXPECT_EQ(bridge->liveJavaObjects(), 0) << "every bridge object is released";
        world->frame(1.0 / 60.0);
        EXPECT_FALSE(Ctl::inicializada) << "the same instance does not try again";

        bridge->clearFailures();
        instance(17, "3");
        EXPECT_TRUE(Ctl::inicializada) << "the next instance tries again";
        EXPECT_EQ(fields(), (Fields{id, "Hoyo", "Android", "ES", "es"}));
    }
}

TEST_F(Identity, LocaleCodesArePassedOnAsThePlatformGivesThem) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"es", "", "es"}, {"es_419", "419", "es"}, {"pt_BR", "BR", "pt"}};
    SocialSdk::init();
    for (auto [locale, country, language] : cases) {
        // Without this the values of the first locale would stay, since gathering runs once per
        // class state and not once per world.
        Ctl::resetClassState();
        device(locale, "");
        instance();
        EXPECT_EQ(Ctl::pais, country) << locale << ": no country is the empty text, not 00";
        EXPECT_EQ(Ctl::idioma, language) << locale;
    }
}

TEST_F(Identity, TheProductNameLosesOnlyItsSpaces) {
    SocialSdk::init();
    // Set before the instance exists because the name is read when it starts. The leading, doubled
    // and trailing spaces must go, while the tab, the hyphen and the two-byte letter stay.
    bridge->setProductName(" Hoyo  Mini-golf\t3D ñ ");
    instance();
    EXPECT_EQ(Ctl::app_name, "HoyoMini-golf\t3Dñ");
}

TEST_F(Identity, AnSdkNotYetUpIsInitialisedWithBothHandlers) {
    LogCapture log;
    instance();
    EXPECT_TRUE(SocialSdk::isInitialized());
    EXPECT_EQ(activations(), 1) << "the completion handler activates";
    EXPECT_EQ(log.count("social SDK: initialised"), 1);

    SocialSdk::showScreen();
    EXPECT_EQ(world->time().timeScale(), 0.0f);
    world->time().setTimeScale(0.5f);  // another part changes it meanwhile
    SocialSdk::showScreen();
    EXPECT_EQ(world->time().timeScale(), 0.0f);
    SocialSdk::closeScreen();
    // Closing gives 1, not the 0.5 that was in force when the second screen opened.
    EXPECT_EQ(world->time().timeScale(), 1.0f);

    instance();
    EXPECT_EQ(log.count("social SDK: initialised"), 1) << "a later instance only activates";
    EXPECT_EQ(activations(), 2);
}

TEST_F(Identity, ScreensOfTheProfileCallTheHideHandlerAfterInitialisation) {
    // Each flag is one call of the hide handler, where false pauses and true resumes. {false} ends
    // at 0, {false, true} ends at 1, and an empty list leaves the scale at its initial 1.
    const std::pair<std::vector<bool>, float> cases[] = {{{false}, 0.0f}, {{false, true}, 1.0f}, {{}, 1.0f}};
    for (const auto& [screens, scale] : cases) {
        SdkProfile profile;
        profile.socialScreensAtInit = screens;
        // Configuring also takes the SDK back to not initialised, so this case's instance
        // initialises it again and meets the new screens. The new world below brings a fresh time
        // scale.
        SocialSdk::configure(profile);
        device("es_ES", "Spanish");
        instance();
        EXPECT_EQ(world->time().timeScale(), scale) << screens.size();
    }
}

TEST_F(Identity, AnSdkThatFailsToInitialiseIsLoggedOnceAndTriedByTheNextInstanceOnly) {
    SdkProfile failing;
    failing.socialInitFails = true;
    SocialSdk::configure(failing);
    LogCapture log;
    instance();
    EXPECT_FALSE(SocialSdk::isInitialized());
    EXPECT_EQ(log.count("the social SDK failed to initialise"), 1);
    EXPECT_EQ(activations(), 0);
    EXPECT_TRUE(Ctl::inicializada) << "gathering does not depend on the SDK";
    world->frame(1.0 / 60.0);
    EXPECT_EQ(log.count("the social SDK failed to initialise"), 1) << "no retry by the same instance";

    // The failing profile is still in force, so this attempt fails as well. A count of 2 rather
    // than 3 also shows that the first instance, still in the world, did not try again during this
    // frame.
    instance();
    EXPECT_EQ(log.count("the social SDK failed to initialise"), 2);
    EXPECT_EQ(activations(), 0);
}

TEST_F(Identity, HandlersOfADestroyedInstanceDoNothing) {
    Ctl& first = instance();
    world->destroy(first.gameObject());
    // Lets the destruction take effect before a screen is shown. The SDK stays initialised, and a
    // handler that still acted would set the scale to 0.
    world->frame(1.0 / 60.0);
    SocialSdk::showScreen();
    EXPECT_EQ(world->time().timeScale(), 1.0f);
}

TEST(IdentityProfile, TheSocialMembersAreReadAndCheckedByName) {
    fs::path file = fs::temp_directory_path() / ("hoyo-identity-profile-" + std::to_string(getpid()) + ".json");
    {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before load reads it.
        std::ofstream(file) << R"({"social": {"initFails": true, "screensAtInit": [false, true]}})";
    }
    SdkProfile profile = SdkProfile::load(file);
    EXPECT_TRUE(profile.socialInitFails);
    EXPECT_EQ(profile.socialScreensAtInit, (std::vector<bool>{false, true}));

    // Each text has one member of the wrong type. In the first, the valid false before the 1 is
    // not kept either: the list comes back empty.
    for (const char* bad : {R"({"social": {"screensAtInit": [false, 1]}})", R"({"social": {"screensAtInit": true}})",
                            R"({"social": {"initFails": "yes"}})"}) {
        { std::ofstream(file) << bad; }
        LogCapture log;
        SdkProfile fallback = SdkProfile::load(file);
        EXPECT_FALSE(fallback.socialInitFails) << bad;
        EXPECT_TRUE(fallback.socialScreensAtInit.empty()) << bad;
        EXPECT_TRUE(log.contains(file.string())) << bad;
        EXPECT_TRUE(log.contains("social.")) << bad;
    }
    fs::remove(file);
}

}  // namespace
}  // namespace hoyo

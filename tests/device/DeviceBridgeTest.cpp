/*
 * Checks what DeviceBridge reports for locale, language, device id and Java object counts, and how
 * its calls fail. Variables come from a function passed in, so the machine's own settings play no
 * part. The id tests build a new bridge for each read, which leaves the data folder as the only
 * thing two reads share. The failure tests make a call throw by its name, then clear that before
 * going on.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/device/DeviceBridge.h"
#include "platform/engine/Log.h"

namespace hoyo::test {
namespace {

namespace fs = std::filesystem;

DeviceBridge::Environment envOf(std::map<std::string, std::string> vars) {
    // Captured by value, because the returned function outlives the parameter. An absent name
    // gives nullopt while a variable set to "" gives an empty string, so the cases can tell unset
    // from empty.
    return [vars](const std::string& name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

// The data folder is left empty, which is enough for locale questions, but androidId() throws on
// such a bridge.
DeviceBridge bridgeFor(const std::string& locale) { return DeviceBridge({{}, locale, ""}, envOf({})); }

// A fresh folder under the test's temporary directory, removed afterwards.
class TempFolder {
public:
    // The process id keeps test programs running at the same time out of each other's folders; the
    // removal first clears what an interrupted run with the same id may have left.
    explicit TempFolder(const std::string& name)
        : path_(fs::path(::testing::TempDir()) / ("hoyo-device-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

TEST(DeviceLocale, ComesFromTheOverrideElseTheFirstSetVariable) {
    struct Case {
        std::string override;
        std::map<std::string, std::string> env;
        std::string locale;
    };
    // The override wins, then LC_ALL, LC_MESSAGES and LANG in that order. Anything from "." or "@"
    // on is cut, so "ca_ES.UTF-8@valencia" gives "ca_ES". C, POSIX and malformed values become
    // en_US, and a variable that is set ends the search even then: LC_ALL=POSIX hides LANG=es_ES.
    const Case cases[] = {
        {"", {}, "en_US"},
        {"", {{"LANG", "es_ES.UTF-8"}}, "es_ES"},
        {"", {{"LANG", "es_ES"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, "fr_FR"},
        {"", {{"LANG", "es_ES"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "pt_BR.ISO-8859-1"}}, "pt_BR"},
        {"", {{"LC_ALL", ""}, {"LANG", "de_DE.UTF-8"}}, "de_DE"},  // empty counts as unset
        {"", {{"LANG", "ca_ES.UTF-8@valencia"}}, "ca_ES"},
        {"", {{"LANG", "sr_RS@latin"}}, "sr_RS"},
        {"", {{"LANG", "C"}}, "en_US"},
        {"", {{"LANG", "C.UTF-8"}}, "en_US"},
        {"", {{"LC_ALL", "POSIX"}, {"LANG", "es_ES"}}, "en_US"},  // the first set one decides
        {"", {{"LANG", "es_419.UTF-8"}}, "es_419"},
        {"", {{"LANG", "not a locale!"}}, "en_US"},
        {"it_IT", {{"LC_ALL", "es_ES.UTF-8"}}, "it_IT"},
        {"es_ES.UTF-8", {}, "es_ES"},
    };
    for (const Case& c : cases) {
        // LANG only labels the trace; the count() check is needed because at() throws for a case
        // without it.
        SCOPED_TRACE(c.override + " / " + (c.env.count("LANG") ? c.env.at("LANG") : "-"));
        EXPECT_EQ(DeviceBridge::resolveLocale(c.override, envOf(c.env)), c.locale);
    }
}

TEST(DeviceLocale, ABadOverrideIsAClearError) {
    // A malformed variable falls back to en_US, but a malformed override throws. "es__ES" and
    // "es_" fail on an empty part, "e" on its length.
    for (const char* bad : {"e", "español", "es_ES;rm", "es__ES", "es_"}) {
        SCOPED_TRACE(bad);
        try {
            DeviceBridge::resolveLocale(bad, envOf({}));
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("is not a locale name"), std::string::npos) << e.what();
        }
    }
}

TEST(DeviceLocale, CountryLanguageAndDisplayNameAsTheLocaleGivesThem) {
    struct Case {
        const char* locale;
        const char* country;
        const char* language;
        const char* display;
    };
    // The country is the last part after the language: "zh_Hant_TW" gives TW and not Hant,
    // "es_419" gives the digits, and "es" alone gives an empty string.
    const Case cases[] = {
        {"es_ES", "ES", "es", "español"},     {"pt_BR", "BR", "pt", "português"}, {"en_US", "US", "en", "English"},
        {"fr_FR", "FR", "fr", "français"},    {"de_DE", "DE", "de", "Deutsch"},   {"es_419", "419", "es", "español"},
        {"es", "", "es", "español"},          {"zh_Hant_TW", "TW", "zh", "中文"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        DeviceBridge bridge = bridgeFor(c.locale);
        EXPECT_EQ(bridge.country(), c.country);
        EXPECT_EQ(bridge.language(), c.language);
        EXPECT_EQ(bridge.displayLanguage(), c.display);
    }
}

TEST(DeviceLocale, SystemLanguageFollowsTheLanguageUnlessOverridden) {
    struct Case {
        const char* locale;
        const char* override;
        const char* language;
    };
    // The language alone usually decides, but Chinese also depends on what follows: "zh", "zh_CN"
    // and "zh_Hant" give three different names. A language without a name, such as "eo", gives
    // "Unknown", and a non-empty override replaces the result whatever the locale.
    const Case cases[] = {
        {"es_ES", "", "Spanish"},           {"es_419", "", "Spanish"},           {"en_GB", "", "English"},
        {"pt_BR", "", "Portuguese"},        {"nb_NO", "", "Norwegian"},          {"he_IL", "", "Hebrew"},
        {"zh", "", "Chinese"},              {"zh_CN", "", "ChineseSimplified"},  {"zh_Hant", "", "ChineseTraditional"},
        {"sr_RS", "", "SerboCroatian"},     {"eo", "", "Unknown"},               {"en_US", "Spanish", "Spanish"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(DeviceBridge({{}, c.locale, c.override}, envOf({})).systemLanguage(), c.language);
    }
    const auto& names = DeviceBridge::systemLanguageNames();
    // The size is asserted first so that a shorter list ends the test before it is indexed. The
    // fixed positions catch a reordering that keeps the size.
    ASSERT_EQ(names.size(), 43u);
    EXPECT_EQ(names[10], "English");
    EXPECT_EQ(names[34], "Spanish");
    EXPECT_EQ(names[40], "ChineseSimplified");
    // An override outside the list is refused by the constructor, before any call is made.
    EXPECT_THROW(DeviceBridge({{}, "en_US", "Klingon"}, envOf({})), std::invalid_argument);
}

TEST(DeviceId, IsStablePerDataFolderAndDiffersBetweenFolders) {
    TempFolder one("one");
    TempFolder two("two");
    // Each id comes from a new temporary bridge, so equal ids cannot come from a value remembered
    // in the object.
    std::string first = DeviceBridge({one.path(), "en_US", ""}, envOf({})).androidId();
    std::string again = DeviceBridge({one.path(), "en_US", ""}, envOf({})).androidId();
    std::string other = DeviceBridge({two.path(), "en_US", ""}, envOf({})).androidId();
    EXPECT_EQ(first.size(), 16u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    std::ifstream kept(one.path() / "device-id");
    std::string stored;
    kept >> stored;
    EXPECT_EQ(stored, first);
    // Once the id is stored, no temporary file may remain beside it.
    EXPECT_FALSE(fs::exists(one.path() / "device-id.tmp"));
}

TEST(DeviceId, ADamagedFileIsReplacedAndAMissingFolderIsAnError) {
    TempFolder folder("damaged");
    // The unnamed stream closes at the end of this statement, so the bad content is on disk before
    // the bridge reads it.
    std::ofstream(folder.path() / "device-id") << "not-an-id";
    LogCapture log;
    std::string id = DeviceBridge({folder.path(), "en_US", ""}, envOf({})).androidId();
    EXPECT_EQ(id.size(), 16u);
    EXPECT_TRUE(log.contains("does not hold a device id"));
    // A second bridge returning the same id shows that the replacement was saved and not just
    // returned.
    EXPECT_EQ(DeviceBridge({folder.path(), "en_US", ""}, envOf({})).androidId(), id);

    // Building a bridge without a folder succeeds; only asking for the id throws.
    DeviceBridge noFolder = bridgeFor("en_US");
    EXPECT_THROW(noFolder.androidId(), std::runtime_error);
}

TEST(DeviceId, ANamedPipeInItsPlaceIsReplacedWithoutWaitingForAWriter) {
    TempFolder folder("pipe");
    // A plain blocking open of a pipe for reading waits until something opens it for writing.
    // Nothing does so here, so such a read would hang the test.
    ASSERT_EQ(mkfifo((folder.path() / "device-id").c_str(), 0600), 0);
    LogCapture log;
    std::string id = DeviceBridge({folder.path(), "en_US", ""}, envOf({})).androidId();
    EXPECT_EQ(id.size(), 16u);
    EXPECT_TRUE(fs::is_regular_file(folder.path() / "device-id"));
    EXPECT_EQ(DeviceBridge({folder.path(), "en_US", ""}, envOf({})).androidId(), id);
}

TEST(DeviceFailures, AnInjectedFailureThrowsItsMessageUntilCleared) {
    TempFolder folder("failures");
    // A real folder is needed because androidId() must succeed once its failure is cleared.
    DeviceBridge bridge({folder.path(), "es_ES", ""}, envOf({}));
    using Call = std::function<std::string(DeviceBridge&)>;
    // Each name is the one failCall() accepts for the call beside it.
    const std::pair<const char*, Call> calls[] = {
        {"country", [](DeviceBridge& b) { return b.country(); }},
        {"language", [](DeviceBridge& b) { return b.language(); }},
        {"displayLanguage", [](DeviceBridge& b) { return b.displayLanguage(); }},
        {"androidId", [](DeviceBridge& b) { return b.androidId(); }},
        {"systemLanguage", [](DeviceBridge& b) { return b.systemLanguage(); }},
        {"productName", [](DeviceBridge& b) { return b.productName(); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        bridge.failCall(name, std::string("no bridge for ") + name);
        try {
            call(bridge);
            ADD_FAILURE() << "did not throw";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("no bridge for ") + name);
        }
        // Clearing on each round leaves one failure set at a time and shows that the same bridge
        // recovers.
        bridge.clearFailures();
        EXPECT_NO_THROW(call(bridge));
    }
    bridge.failCall("country", "x");
    EXPECT_EQ(bridge.displayLanguage(), "español") << "only the named call fails";
    // Unknown names are rejected, so a misspelt one cannot leave a test running with no failure
    // injected.
    EXPECT_THROW(bridge.failCall("contry", "typo"), std::invalid_argument);
    EXPECT_EQ(bridge.productName(), "Hoyo");
}

TEST(DeviceJavaObjects, AreCountedWhileAliveAndEachCallCanFail) {
    DeviceBridge bridge = bridgeFor("es_ES");
    {
        DeviceBridge::JavaObject activity = bridge.currentActivity();
        DeviceBridge::JavaObject resolver = bridge.contentResolver(activity);
        DeviceBridge::JavaObject locale = bridge.defaultLocale();
        EXPECT_EQ(bridge.liveJavaObjects(), 3);
        EXPECT_EQ(resolver.className(), "android.content.ContentResolver");
        EXPECT_THROW(bridge.contentResolver(locale), std::invalid_argument) << "only an activity has one";
        // The reference passes to the new object. Both are destroyed at the end of the block, yet
        // the count must fall from 3 to 0, so the emptied one must not be subtracted again.
        DeviceBridge::JavaObject moved(std::move(locale));
        EXPECT_EQ(bridge.liveJavaObjects(), 3) << "a move is not a new reference";
    }
    EXPECT_EQ(bridge.liveJavaObjects(), 0);

    // The failure strikes with a different number of objects alive: none for currentActivity, one
    // for contentResolver, two for defaultLocale. Unwinding destroys those already made, so the
    // count must be 0 each time.
    for (const char* call : {"currentActivity", "contentResolver", "defaultLocale"}) {
        SCOPED_TRACE(call);
        bridge.clearFailures();
        // The name doubles as the message, so the text caught below proves which call threw.
        bridge.failCall(call, call);
        try {
            DeviceBridge::JavaObject activity = bridge.currentActivity();
            DeviceBridge::JavaObject resolver = bridge.contentResolver(activity);
            DeviceBridge::JavaObject locale = bridge.defaultLocale();
            ADD_FAILURE() << "did not throw";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), call);
        }
        EXPECT_EQ(bridge.liveJavaObjects(), 0);
    }
}

}  // namespace
}  // namespace hoyo::test

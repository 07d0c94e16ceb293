/*
 * Checks how AppConfig merges its settings from the shipped defaults file, the config.json in a
 * data folder, environment variables and flags, each able to override the layers before it. The
 * fixture keeps an empty data folder for the running test, and load() feeds AppConfig from plain
 * maps, so the process's real environment has no part in the results. A test writes its user file
 * first, then calls load(), then compares the values, their origin and the list of problems.
 * Mistakes in the user's layers are mostly expected as listed problems, while an unusable defaults
 * file or a misuse by the calling code is expected to throw.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/device/AppConfig.h"

namespace hoyo::test {
namespace {

namespace fs = std::filesystem;

// This is the real shipped file, not a test copy, and several tests compare against literal values
// from it, such as 17 for idApp. Changing one of those defaults means changing the tests too.
const fs::path kDefaults = fs::path(HOYO_SOURCE_DIR) / "assets/config/hoyo.json";

// Gives each test its own empty data folder, which stands in for the place where the user's
// config.json lives.
class AppConfigTest : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's folder. The
    // folder is emptied first because a run that died before its destructor may have left files
    // under the same id.
    AppConfigTest() : data_(fs::path(::testing::TempDir()) / ("hoyo-config-" + std::to_string(::getpid()))) {
        fs::remove_all(data_);
        fs::create_directories(data_);
    }
    ~AppConfigTest() override { fs::remove_all(data_); }

    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // load() can read it. An existing config.json is truncated, not appended to.
    void writeUserFile(const std::string& text) { std::ofstream(data_ / "config.json") << text; }
    // Reads the file back byte for byte. A missing or empty file gives an empty string, since the
    // failed insertion leaves the text stream with nothing in it.
    std::string userFile() const {
        std::stringstream text;
        text << std::ifstream(data_ / "config.json").rdbuf();
        return text.str();
    }
    AppConfig load(std::map<std::string, std::string> env = {}, std::map<std::string, std::string> flags = {}) {
        AppConfig::Sources sources;
        sources.defaultsFile = kDefaults;
        sources.dataFolder = data_;
        // The map is captured by value, so the lookup stays valid however long the function is
        // kept. A name not in the map gives nullopt, which is distinct from a variable set to an
        // empty text.
        sources.environment = [env](const std::string& name) -> std::optional<std::string> {
            auto it = env.find(name);
            if (it == env.end()) return std::nullopt;
            return it->second;
        };
        sources.flags = std::move(flags);
        return AppConfig(sources);
    }
    // Looks for a fragment in any of the problems, so the order does not matter. It can't notice
    // extra problems, which is why the tests that use it for mistakes in the user's settings also
    // compare the size of the list.
    static bool mentions(const std::vector<std::string>& problems, const std::string& text) {
        for (const auto& p : problems)
            if (p.find(text) != std::string::npos) return true;
        return false;
    }

    fs::path data_;
};

TEST_F(AppConfigTest, TheShippedDefaultsAreCompleteAndSound) {
    AppConfig config = load();
    // The message after << is only evaluated when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(config.problems().empty()) << config.problems().front();
    EXPECT_EQ(config.string("adServer"), "https://ads.hoyo-games.example/");
    EXPECT_EQ(config.string("adUser"), "admin");
    EXPECT_EQ(config.integer("idApp"), 17);
    EXPECT_EQ(config.string("versionApp"), "1");
    EXPECT_EQ(config.stringList("mediation.ordenPorDefectoInters"), std::vector<std::string>{"Admob-Nuestra"});
    EXPECT_EQ(config.string("mediation.escenasSinInters"), "Splash,Juego,Debug");
    EXPECT_EQ(config.string("policy.nuestra"), "https://www.hoyo-games.example/politicas/zentrova.html");
    // These keys are only required to be filled in and to come from the defaults, so a new id or
    // package name does not break this test.
    for (const char* key : {"store.androidPackage", "store.iosAppId", "store.webHost", "policy.admob", "policy.kestrel",
                            "admob.appId", "admob.bannerId", "admob.interstitialId", "admob.rewardedId",
                            "kestrel.gameId", "mediation.escenasConBanners"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(config.string(key).empty());
        EXPECT_EQ(config.origin(key), "defaults");
    }
}

TEST_F(AppConfigTest, EachLayerOverridesTheOneBefore) {
    const std::string user = "https://user.example/";
    const std::string env = "https://env.example/";
    const std::string flag = "https://flag.example/";
    struct Case {
        bool inFile, inEnv, inFlag;
        std::string value, origin;
    };
    const Case cases[] = {
        {false, false, false, "https://ads.hoyo-games.example/", "defaults"},
        {true, false, false, user, "config.json"},
        {true, true, false, env, "HOYO_AD_SERVER"},
        {false, true, false, env, "HOYO_AD_SERVER"},
        {true, true, true, flag, "--ad-server"},
        {true, false, true, flag, "--ad-server"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.origin + (c.inFile ? " file" : "") + (c.inEnv ? " env" : "") + (c.inFlag ? " flag" : ""));
        // The rows share one data folder. Without this, the file written for the third row would
        // still be there in the fourth, which has to show the environment winning with no file
        // present.
        fs::remove(data_ / "config.json");
        if (c.inFile) writeUserFile(R"({"adServer": ")" + user + R"("})");
        std::map<std::string, std::string> envVars;
        if (c.inEnv) envVars["HOYO_AD_SERVER"] = env;
        // Both flags are present in every row, as an empty text when not given. The second row
        // passes adServer as "" and still expects the value from config.json, so an empty flag
        // must count as absent and not override anything.
        std::map<std::string, std::string> flags{{"adServer", c.inFlag ? flag : ""}, {"webHost", ""}};
        AppConfig config = load(envVars, flags);
        EXPECT_EQ(config.string("adServer"), c.value);
        EXPECT_EQ(config.origin("adServer"), c.origin);
        EXPECT_EQ(config.string("webHost"), "https://www.hoyo-games.example/") << "untouched by the others";
        EXPECT_TRUE(config.problems().empty()) << config.problems().front();
    }
}

TEST_F(AppConfigTest, TheUserFileMayNestOrDotItsKeys) {
    writeUserFile(R"({"mediation": {"escenasConBanners": "Levels,Juego"}, "store.androidPackage": "com.x.y", "idApp": 99})");
    AppConfig config = load();
    EXPECT_TRUE(config.problems().empty()) << config.problems().front();
    EXPECT_EQ(config.string("mediation.escenasConBanners"), "Levels,Juego");
    EXPECT_EQ(config.string("store.androidPackage"), "com.x.y");
    EXPECT_EQ(config.integer("idApp"), 99);
}

TEST_F(AppConfigTest, AMalformedUserFileIsReportedAndLeftAlone) {
    // The text breaks off after a complete adServer pair. The default expected below therefore
    // also shows that nothing read before the error is applied.
    const std::string broken = R"({"adServer": "https://user.example/", )";
    writeUserFile(broken);
    AppConfig config = load();
    ASSERT_EQ(config.problems().size(), 1u);
    EXPECT_NE(config.problems()[0].find("config.json is ignored"), std::string::npos) << config.problems()[0];
    EXPECT_NE(config.problems()[0].find("not valid JSON"), std::string::npos) << config.problems()[0];
    EXPECT_EQ(config.string("adServer"), "https://ads.hoyo-games.example/");
    EXPECT_EQ(userFile(), broken) << "the user's file is never rewritten";
}

// Wraps inner in depth copies of open and close: depth 2 with {"a": and 1 gives {"a":{"a":1}}, and
// an empty inner between brackets gives [[]]. It loops instead of recursing, so a depth of 100000
// costs no stack here.
std::string nested(int depth, const std::string& open, const std::string& inner, const std::string& close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

// Whatever the user leaves as config.json, the game starts with the defaults and says why.
TEST_F(AppConfigTest, AnUnusableUserFileIsIgnoredWholeWithOneProblem) {
    enum class Make { Text, Fifo, Folder };
    struct Case {
        const char* name;
        Make make;
        std::string text;
        std::string reason;
    };
    // The oversized text is valid JSON, so only its size can be the reason: 1048576 letters plus
    // 14 characters around them make 1048590 bytes. The deep arrays sit under a known key, so the
    // depth limit has to cover values as well as nested groups.
    const Case cases[] = {
        {"20000 nested objects", Make::Text, nested(20000, R"({"a":)", "1", "}"), "it is nested deeper than 32 levels"},
        {"deep arrays in a value", Make::Text, R"({"adServer":)" + nested(100000, "[", "", "]") + "}",
         "it is nested deeper than 32 levels"},
        {"a named pipe", Make::Fifo, "", "it is not a regular file"},
        {"a folder", Make::Folder, "", "it is not a regular file"},
        {"over a megabyte", Make::Text, R"({"adUser": ")" + std::string(1 << 20, 'x') + R"("})",
         "it is larger than 1048576 bytes"},
        {"an array", Make::Text, R"(["adServer", "https://user.example/"])", "it does not hold a JSON object"},
        {"a text", Make::Text, R"("https://user.example/")", "it does not hold a JSON object"},
        {"empty", Make::Text, "", "it is not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pipe must be gone before the next round: opening it for writing with no reader would
        // block. A leftover folder would likewise keep the next text from being written.
        fs::remove_all(data_ / "config.json");
        if (c.make == Make::Text) writeUserFile(c.text);
        if (c.make == Make::Fifo) {
            // An ordinary open for reading waits until a pipe has a writer, and there is none
            // here. A loader that opened the file before checking its kind would hang this test
            // instead of failing it.
            ASSERT_EQ(::mkfifo((data_ / "config.json").c_str(), 0600), 0);
        }
        if (c.make == Make::Folder) fs::create_directory(data_ / "config.json");
        AppConfig config = load();
        ASSERT_EQ(config.problems().size(), 1u) << testing::PrintToString(config.problems());
        EXPECT_NE(config.problems()[0].find("config.json is ignored, every setting keeps its default: " + c.reason),
                  std::string::npos)
            << config.problems()[0];
        EXPECT_EQ(config.string("adServer"), "https://ads.hoyo-games.example/");
        EXPECT_EQ(config.string("adUser"), "admin");
    }
}

// A broken defaults file is an install fault: the constructor throws and the app stops.
TEST_F(AppConfigTest, AnUnusableDefaultsFileStopsTheApp) {
    struct Case {
        const char* name;
        bool fifo;
        std::string text;
        std::string reason;
    };
    const Case cases[] = {
        {"nested too deep", false, nested(100, R"({"a":)", R"("x")", "}"), "it is nested deeper than 32 levels"},
        {"a named pipe", true, "", "it is not a regular file"},
        {"not an object", false, "[]", "it does not hold a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The broken file takes the place of the shipped defaults, and no config.json is written,
        // so the error can only concern the defaults.
        fs::path defaults = data_ / "defaults.json";
        fs::remove(defaults);
        if (c.fifo) {
            ASSERT_EQ(::mkfifo(defaults.c_str(), 0600), 0);
        } else {
            std::ofstream(defaults) << c.text;
        }
        AppConfig::Sources sources;
        sources.defaultsFile = defaults;
        sources.dataFolder = data_;
        sources.environment = [](const std::string&) { return std::nullopt; };
        try {
            AppConfig config(sources);
            // Reached only if the constructor returned normally. The catch below takes just
            // std::runtime_error, so an exception of another type is not accepted as the expected
            // outcome.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("defaults.json are broken: " + c.reason), std::string::npos) << e.what();
        }
    }
}

// Objects under names that lead to no setting are one problem, not one per leaf.
TEST_F(AppConfigTest, ObjectsThatLeadToNoSettingAreOneProblemEach) {
    // "nope" holds two leaves but counts once, and an object given for the text setting adServer
    // counts once too. "mediation" is a real group, so only its unknown member is reported and its
    // good neighbour still applies, which makes three problems.
    writeUserFile(R"({"nope": {"a": {"b": 1, "c": 2}}, "adServer": {"x": "https://user.example/"},
                      "mediation": {"nope": {"d": 3}, "escenasConBanners": "Juego"}})");
    AppConfig config = load();
    auto problems = config.problems();
    EXPECT_TRUE(mentions(problems, "there is no setting \"nope\""));
    EXPECT_TRUE(mentions(problems, "\"adServer\" must be a text; it keeps its default"));
    EXPECT_TRUE(mentions(problems, "there is no setting \"mediation.nope\""));
    EXPECT_EQ(problems.size(), 3u);
    EXPECT_EQ(config.string("mediation.escenasConBanners"), "Juego");
}

TEST_F(AppConfigTest, AFileFullOfMistakesListsTheFirstAndCountsTheRest) {
    std::string text = "{";
    for (int i = 0; i < 200; ++i) text += (i ? ",\"unknown" : "\"unknown") + std::to_string(i) + "\": 1";
    writeUserFile(text + R"(, "adUser": "someone"})");
    AppConfig config = load();
    auto problems = config.problems();
    ASSERT_EQ(problems.size(), AppConfig::kMaxListedProblems + 1);
    // The 150 is the 200 unknown keys less the 50 that are listed, so changing kMaxListedProblems
    // means changing this text. The counting line is itself the one extra entry in the size
    // expected above.
    EXPECT_NE(problems.back().find("150 more problems are not listed"), std::string::npos) << problems.back();
    EXPECT_EQ(config.string("adUser"), "someone") << "the good settings still apply";
}

// Numbers and lists given as text must fit the setting; nothing that does not throws.
TEST_F(AppConfigTest, TextThatDoesNotFitTheSettingIsAProblem) {
    const std::string deepList = nested(100000, "[", "", "]");
    // 99999999999 is written as a whole number but exceeds 2147483647, the top of a 32-bit int.
    // The variable and the flag for idApp are each reported, and with the two lists that makes
    // four; the empty flags add none. One number among the texts is enough to reject a whole list.
    AppConfig config = load({{"HOYO_ID_APP", "99999999999"}, {"HOYO_MEDIATION_ORDEN_POR_DEFECTO_BANNERS", deepList},
                             {"HOYO_MEDIATION_ORDEN_POR_DEFECTO_INTERS", "[\"Admob\", 1e300]"}},
                            {{"idApp", "1e300"}, {"adServer", ""}, {"webHost", ""}});
    auto problems = config.problems();
    EXPECT_TRUE(mentions(problems, "HOYO_ID_APP must be a whole number, not \"99999999999\"; \"idApp\" keeps its earlier value"));
    EXPECT_TRUE(mentions(problems, "--id-app must be a whole number, not \"1e300\""));
    EXPECT_TRUE(mentions(problems, "HOYO_MEDIATION_ORDEN_POR_DEFECTO_BANNERS must be a list of texts"));
    EXPECT_TRUE(mentions(problems, "HOYO_MEDIATION_ORDEN_POR_DEFECTO_INTERS must be a list of texts"));
    EXPECT_EQ(problems.size(), 4u);
    EXPECT_EQ(config.integer("idApp"), 17);
    EXPECT_EQ(config.stringList("mediation.ordenPorDefectoBanners"), std::vector<std::string>{"Admob-Nuestra"});
}

TEST_F(AppConfigTest, WrongTypesAndUnknownKeysAreReportedAndTheRestApplies) {
    writeUserFile(R"({"idApp": "17x", "adServr": "https://typo.example/", "mediation": {"escenasSinInters": ["Splash"]},
                      "versionApp": "2"})");
    // A list setting can arrive as comma-separated text or as a JSON array, and both forms are
    // used here. The reverse does not hold: escenasSinInters is a single text that contains
    // commas, so the array in the file above is refused.
    AppConfig config = load({{"HOYO_ID_APP", "4x2"}, {"HOYO_MEDIATION_ORDEN_POR_DEFECTO_BANNERS", "Admob-Nuestra,Nuestra"},
                             {"HOYO_MEDIATION_ORDEN_POR_DEFECTO_NATIVOS", R"(["Kestrel-Admob"])"}});
    auto problems = config.problems();
    EXPECT_TRUE(mentions(problems, "\"idApp\" must be a whole number"));
    EXPECT_TRUE(mentions(problems, "there is no setting \"adServr\""));
    EXPECT_TRUE(mentions(problems, "\"mediation.escenasSinInters\" must be a text"));
    EXPECT_TRUE(mentions(problems, "HOYO_ID_APP must be a whole number, not \"4x2\""));
    EXPECT_EQ(problems.size(), 4u);
    EXPECT_EQ(config.integer("idApp"), 17);
    EXPECT_EQ(config.string("versionApp"), "2");
    EXPECT_EQ(config.stringList("mediation.ordenPorDefectoBanners"),
              (std::vector<std::string>{"Admob-Nuestra", "Nuestra"}));
    EXPECT_EQ(config.stringList("mediation.ordenPorDefectoNativos"), std::vector<std::string>{"Kestrel-Admob"});
}

TEST_F(AppConfigTest, AddressProblemsAreListed) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string problem;  // empty: none
    };
    // Plain http is accepted for the loopback hosts in the first row and reported for other hosts.
    // Each failing row breaks one rule, and the expected text names both the setting and the
    // variable it came from.
    const Case cases[] = {
        {{{"HOYO_AD_SERVER", "http://127.0.0.1:8080/"}, {"HOYO_WEB_HOST", "http://localhost:8081/"}}, ""},
        {{{"HOYO_AD_SERVER", "http://ads.example.com/"}}, "adServer (from HOYO_AD_SERVER): \"http://ads.example.com/\" uses plain http"},
        {{{"HOYO_AD_SERVER", "https://ads.example.com"}}, "adServer (from HOYO_AD_SERVER): \"https://ads.example.com\" must end in \"/\""},
        {{{"HOYO_WEB_HOST", "ftp://www.example.com/"}}, "webHost (from HOYO_WEB_HOST): \"ftp://www.example.com/\" uses the scheme ftp"},
        {{{"HOYO_STORE_WEB_HOST", "not an address"}}, "store.webHost (from HOYO_STORE_WEB_HOST)"},
        {{{"HOYO_POLICY_ADMOB", "http://example.com/p.html"}}, "policy.admob (from HOYO_POLICY_ADMOB)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env.begin()->second);
        // The config is a temporary that ends with this statement, so the list is kept as a copy
        // in problems.
        auto problems = load(c.env).problems();
        if (c.problem.empty()) {
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            EXPECT_TRUE(mentions(problems, c.problem)) << (problems.empty() ? "no problem listed" : problems.front());
        }
    }
}

TEST_F(AppConfigTest, RelativePolicyAddressesFollowTheWebHost) {
    // The web host comes from a flag, the last layer, yet the policy addresses start with it, so
    // they must be joined after all layers are merged. The Kestrel policy is already a full
    // address and stays as given.
    AppConfig config = load({{"HOYO_POLICY_KESTREL", "https://kestrel.example/privacy"}}, {{"webHost", "http://127.0.0.1:8081/"}});
    EXPECT_EQ(config.string("policy.admob"), "http://127.0.0.1:8081/politicas/admob.html");
    EXPECT_EQ(config.string("policy.publisher"), "http://127.0.0.1:8081/politicas/privacidad.html");
    EXPECT_EQ(config.string("policy.kestrel"), "https://kestrel.example/privacy");
    EXPECT_TRUE(config.problems().empty()) << config.problems().front();
}

TEST_F(AppConfigTest, MisuseIsAnErrorNotADefault) {
    AppConfig config = load();
    EXPECT_THROW(config.string("nope"), std::out_of_range);
    EXPECT_THROW(config.integer("adServer"), std::invalid_argument);
    EXPECT_THROW(config.string("idApp"), std::invalid_argument);
    EXPECT_THROW(config.stringList("adUser"), std::invalid_argument);
    // An unknown flag name throws, whereas an unknown key in the user's file is only listed as a
    // problem.
    EXPECT_THROW(load({}, {{"adServerr", "https://x/"}}), std::invalid_argument);
    AppConfig::Sources missing;
    missing.defaultsFile = data_ / "no-such-defaults.json";
    missing.dataFolder = data_;
    EXPECT_THROW(AppConfig{missing}, std::runtime_error);
}

TEST(AppConfigNames, EnvironmentAndFlagNamesFollowTheKey) {
    struct Case {
        const char* key;
        const char* env;
        const char* flag;
    };
    // A capital letter or a dot starts a new word: store.iosAppId splits into store, ios, app and
    // id. The words are then joined with underscores in upper case after HOYO_, or with hyphens in
    // lower case after the two leading hyphens.
    const Case cases[] = {
        {"adServer", "HOYO_AD_SERVER", "--ad-server"},
        {"webHost", "HOYO_WEB_HOST", "--web-host"},
        {"idApp", "HOYO_ID_APP", "--id-app"},
        {"mediation.escenasConBanners", "HOYO_MEDIATION_ESCENAS_CON_BANNERS", "--mediation-escenas-con-banners"},
        {"store.iosAppId", "HOYO_STORE_IOS_APP_ID", "--store-ios-app-id"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppConfig::environmentName(c.key), c.env);
        EXPECT_EQ(AppConfig::flagName(c.key), c.flag);
    }
}

}  // namespace
}  // namespace hoyo::test

/*
 * Checks the replies to the game's two requests, the configuration and the campaigns, against the
 * scenario file that the server was started from. The expected value is read from the JSON file
 * and its "{base}" marks are filled in with the running server's address, which is known only once
 * the port is chosen. Two parameterised suites pair each broken scenario with a function that
 * checks the reply it should cause. Other tests read the shipped files directly, to hold them to
 * the rules that the game, the pages and the documentation rely on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>

#include "Scenario.h"
#include "TestSupport.h"

namespace hoyo::test {
namespace {

const std::string kConfigPath = "/get_app_cliente?id=17&version=1&user=admin";
const std::string kCampaignsPath =
    "/get_campanas_cliente?pais=ES&idioma=es&categorias[]=deportes&plataforma=Android&user=admin&id=17&version=1";

// The game drops the first and the last character of the body unseen.
std::string unwrapped(const std::string& body) { return body.size() < 2 ? "" : body.substr(1, body.size() - 2); }

// Changes the text in place and goes on searching behind what it has just inserted, so a
// replacement that contains the searched text is not replaced again: "aXbX" with X turned into XX
// gives "aXXbXX" and ends. The searched text must not be empty, because an empty one is found at
// every position and the loop would not end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

TEST(ConfigurationReply, IsTheScenarioObjectWrappedInOneCharacterEachSide) {
    RunningServer server(scenarioPath("normal.json"));
    auto res = server.client->Get(kConfigPath);
    // A result without a response converts to false, and it must not be dereferenced then. A
    // status such as 500 still counts as a response.
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // front() and back() are undefined on an empty string, and unwrapped() needs two characters to
    // take off.
    ASSERT_GE(res->body.size(), 2u);
    // Which characters wrap the object is left open. They must not be its own braces, or a body
    // sent without the wrapping would pass here and then lose its braces in the game.
    EXPECT_NE(res->body.front(), '{');
    EXPECT_NE(res->body.back(), '}');
    Json config = Json::parse(unwrapped(res->body));
    // Same members in the same order: the game reads them in order.
    EXPECT_EQ(config.dump(), readJson(scenarioPath("normal.json"))["config"].dump());
}

TEST(CampaignsReply, IsTheScenarioCampaignsWithPageAddressesOnThisServer) {
    RunningServer server(scenarioPath("normal.json"));
    auto res = server.client->Get(kCampaignsPath);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    std::string expected = readJson(scenarioPath("normal.json"))["campaigns"].dump();
    // Done on the dumped text, so the marks are filled in at whatever depth they stand. Both sides
    // are compared as dumps, so spacing in the reply does not count.
    replaceAll(expected, "{base}", server.base());
    EXPECT_EQ(Json::parse(res->body).dump(), expected);
}

// The addresses handed out are the server's own, whatever Host header a request carries:
// a forged one must not steer the game's page loads elsewhere.
TEST(CampaignsReply, AddressesAreTheServersOwnWhateverTheHostHeaderSays) {
    TempDir tmp;
    // A configuration that names pages too, so both replies are checked.
    Json scenario = readJson(scenarioPath("normal.json"));
    // Added here by the test. The value checked below shows that the mark is filled in for the
    // configuration too, not just for campaigns.
    scenario["config"]["pagina"] = "{base}politicas/privacidad.html";
    std::string file = tmp.write("with-base.json", scenario.dump());
    RunningServer server(file);
    // Another host with and without a port, the loopback address with a wrong port, an IPv6 form
    // and an empty value.
    for (const char* host : {"evil.example", "evil.example:6666", "127.0.0.1:1", "[::1]:80", ""}) {
        SCOPED_TRACE(host);
        // The client adds a Host header of its own only when the request has none, so this value
        // is the one sent.
        httplib::Headers forged = {{"Host", host}};
        auto campaigns = server.client->Get(kCampaignsPath, forged);
        ASSERT_TRUE(campaigns);
        std::string expected = scenario["campaigns"].dump();
        replaceAll(expected, "{base}", server.base());
        EXPECT_EQ(Json::parse(campaigns->body).dump(), expected);
        auto config = server.client->Get(kConfigPath, forged);
        ASSERT_TRUE(config);
        EXPECT_EQ(Json::parse(unwrapped(config->body))["pagina"], server.base() + "politicas/privacidad.html");
    }
}

TEST(CampaignsReply, EveryCreativePageIsServedAndEveryFormatIsOffered) {
    RunningServer server(scenarioPath("normal.json"));
    Json campaigns = Json::parse(server.client->Get(kCampaignsPath)->body);
    std::set<std::string> formats;
    for (const Json& campaign : campaigns) {
        // With no creatives the inner loop would not run, and the campaign would pass unchecked.
        ASSERT_FALSE(campaign["recursos"].empty()) << campaign.dump();
        for (const Json& creative : campaign["recursos"]) {
            formats.insert(creative["tipo"].get<std::string>());
            std::string url = creative["url"].get<std::string>();
            // rfind with position 0 tries only the start of the text, so this asks whether the
            // address begins with the server's own base. The line that follows relies on it when
            // it cuts the base off.
            ASSERT_EQ(url.rfind(server.base(), 0), 0u) << url;
            // The base ends in a slash, so the path needs a new one in front: with base "B/", the
            // address "B/p.html?tema=t" is requested as "/p.html?tema=t&enviar_eventos=true". The
            // added "&" means that each creative address must already carry a query.
            auto page = server.client->Get("/" + url.substr(server.base().size()) + "&enviar_eventos=true");
            ASSERT_TRUE(page);
            EXPECT_EQ(page->status, 200) << url;
            EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8") << url;
        }
    }
    // Gathered over all campaigns together; comparing whole sets also rejects a format that is not
    // one of the three.
    EXPECT_EQ(formats, (std::set<std::string>{"Banner", "Interstitial", "Incentivado"}));
}

// Three campaigns for three different games, each with a creative of every format whose
// page advertises that campaign's game.
TEST(NormalScenario, EachCampaignIsAnotherGameWithACreativeOfEveryFormat) {
    Json campaigns = readJson(scenarioPath("normal.json"))["campaigns"];
    ASSERT_EQ(campaigns.size(), 3u);
    // These two sets drop duplicates, so a size of three at the end means that no two of the three
    // campaigns share an app or a theme.
    std::set<int> apps;
    std::set<std::string> themes;
    for (const Json& c : campaigns) {
        apps.insert(c["id_app"].get<int>());
        std::set<std::string> formats, theme;
        for (const Json& r : c["recursos"]) {
            formats.insert(r["tipo"].get<std::string>());
            std::string url = r["url"];
            EXPECT_EQ(url.rfind("{base}publi/htmls/campanyas/", 0), 0u) << url;
            // Skips the five characters of "tema=" and takes everything up to the end, so this
            // must stay the last parameter: "a.html?x=1&tema=abc" gives "abc", but with "&x=1"
            // behind it the theme would be "abc&x=1".
            theme.insert(url.substr(url.find("tema=") + 5));
        }
        EXPECT_EQ(formats, (std::set<std::string>{"Banner", "Interstitial", "Incentivado"})) << c["_id"];
        EXPECT_EQ(theme.size(), 1u) << c["_id"] << ": one game per campaign";
        themes.insert(*theme.begin());
    }
    EXPECT_EQ(apps.size(), 3u);
    EXPECT_EQ(themes.size(), 3u);
    std::ifstream script(std::string(HOYO_ADSERVER_DIR) + "/pages/publi/htmls/house.js");
    std::string js((std::istreambuf_iterator<char>(script)), std::istreambuf_iterator<char>());
    // The script is searched as plain text, not run. Each theme must stand there as a key indented
    // by exactly four spaces and followed by ": {", so laying out house.js differently makes this
    // fail.
    for (const std::string& t : themes) EXPECT_NE(js.find("    " + t + ": {"), std::string::npos) << t;
}

TEST(NormalScenario, HoldsAPlacementOfEachFormatWithAnOrderOfKnownNetworks) {
    Json config = readJson(scenarioPath("normal.json"))["config"];
    EXPECT_EQ(config["tiempo_entre_inters"], Json::array({30, 90}));
    // Not the member checked just before: the two names differ by the final "s", and the
    // configuration has to hold both.
    EXPECT_TRUE(config.contains("tiempo_entre_inter"));
    EXPECT_FALSE(config["categories"].empty());
    // Compared with case, in the spelling of "orden_redes". The network names in a scenario's SDK
    // replies are lower-case.
    const std::set<std::string> networks = {"Admob", "Kestrel", "Nuestra"};
    // regex_match has to cover the whole text: "728x90px" passes, while "728X90px" or a value
    // without "px" does not.
    const std::regex resolution(R"(\d+x\d+px)");
    std::set<std::string> formats;
    for (const Json& placement : config["ubicaciones"]) {
        formats.insert(placement["nombre_ubicacion"].get<std::string>());
        EXPECT_TRUE(std::regex_match(placement["resolucion_ubicacion"].get<std::string>(), resolution));
        std::string id = placement["id_ubicacion"].get<std::string>();
        // Looks from the last dash onwards, so dashes earlier in the id do no harm: "a-b-1" gives
        // "-1", and "a-b-11" gives "-11" and fails.
        EXPECT_EQ(id.substr(id.rfind('-')), "-1") << id;
        const Json& order = placement["orden_redes"];
        // Also guards back() below, which needs at least one element.
        ASSERT_FALSE(order.empty()) << id;
        for (const Json& key : order) EXPECT_TRUE(networks.count(key.get<std::string>())) << id << ": " << key;
        // The house-ads network never hands a request back, so it ends every waterfall.
        EXPECT_EQ(order.back(), "Nuestra") << id;
    }
    // Placements write the formats in lower case, whereas the creatives of the campaigns write
    // them with a capital.
    EXPECT_EQ(formats, (std::set<std::string>{"banner", "interstitial", "incentivado"}));
}

// Pairs a scenario file with the check of its configuration reply. The check gets the whole result
// and not just the body, because some rows look at the status or at a body that cannot be parsed.
// It runs only once a response is known to exist, so it may dereference the result at once.
struct BrokenCase {
    std::string scenario;
    std::function<void(const httplib::Result&)> check;
};

// For rows whose reply is still valid JSON inside its wrapping; on any other body the parser
// throws and the test fails.
Json unwrappedObject(const httplib::Result& res) {
    EXPECT_EQ(res->status, 200);
    return Json::parse(unwrapped(res->body));
}

// Proves that the scenario breaks one thing only. For "categories" that member must be absent,
// while "tiempo_entre_inters" and "ubicaciones" must still be there. A new key is covered fully
// only if it is also added to the list below.
void expectOnlyMissing(const httplib::Result& res, const std::string& key) {
    Json config = unwrappedObject(res);
    EXPECT_FALSE(config.contains(key));
    for (const char* other : {"tiempo_entre_inters", "categories", "ubicaciones"}) {
        // One side is a std::string, so this compares the characters and not the pointers.
        if (other != key) {
            EXPECT_TRUE(config.contains(other)) << other;
        }
    }
}

// Returns a reference into the given configuration, so callers keep that object in a local
// variable while they use the result. The first placement of the format wins if there are several.
// If there is none it throws, which fails the test with the format's name in the message.
const Json& placementNamed(const Json& config, const std::string& format) {
    for (const Json& placement : config["ubicaciones"])
        if (placement["nombre_ubicacion"] == format) return placement;
    throw std::runtime_error("no " + format + " placement");
}

class BrokenScenario : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenScenario, ServesWhatItsNameSays) {
    RunningServer server(scenarioPath(GetParam().scenario));
    auto res = server.client->Get(kConfigPath);
    ASSERT_TRUE(res);
    GetParam().check(res);
}

INSTANTIATE_TEST_SUITE_P(
    Configuration, BrokenScenario,
    testing::Values(
        BrokenCase{"config-one-char.json",
                   [](const httplib::Result& res) {
                       EXPECT_EQ(res->status, 200);
                       // With fewer than two characters there is nothing left once the game has
                       // dropped the first and the last.
                       EXPECT_EQ(res->body.size(), 1u);
                   }},
        BrokenCase{"config-no-tiempo-entre-inters.json",
                   [](const httplib::Result& res) { expectOnlyMissing(res, "tiempo_entre_inters"); }},
        BrokenCase{"config-no-categories.json",
                   [](const httplib::Result& res) { expectOnlyMissing(res, "categories"); }},
        BrokenCase{"config-no-ubicaciones.json",
                   [](const httplib::Result& res) { expectOnlyMissing(res, "ubicaciones"); }},
        BrokenCase{"config-ubicaciones-empty.json",
                   [](const httplib::Result& res) {
                       Json config = unwrappedObject(res);
                       // Has to come before the check for emptiness: empty() is also true for
                       // null, and indexing a missing member of a non-const object yields null.
                       ASSERT_TRUE(config["ubicaciones"].is_array());
                       EXPECT_TRUE(config["ubicaciones"].empty());
                   }},
        BrokenCase{"config-placement-no-orden-redes.json",
                   [](const httplib::Result& res) {
                       Json config = unwrappedObject(res);
                       EXPECT_FALSE(placementNamed(config, "interstitial").contains("orden_redes"));
                       // The banner placement keeps its order, so the gap is shown to be in one
                       // placement and not in the whole list.
                       EXPECT_TRUE(placementNamed(config, "banner").contains("orden_redes"));
                   }},
        BrokenCase{"config-resolution-capital-x.json",
                   [](const httplib::Result& res) {
                       Json config = unwrappedObject(res);
                       // Only the capital X differs from the form that the normal scenario is held
                       // to.
                       EXPECT_EQ(placementNamed(config, "banner")["resolucion_ubicacion"], "728X90px");
                   }},
        BrokenCase{"config-interstitial-index-3.json",
                   [](const httplib::Result& res) {
                       Json config = unwrappedObject(res);
                       // Collects the ids in file order, since there may be more than one
                       // interstitial placement; the last of them must carry index 3 where the
                       // normal file has 1.
                       std::vector<std::string> ids;
                       for (const Json& p : config["ubicaciones"])
                           if (p["nombre_ubicacion"] == "interstitial") ids.push_back(p["id_ubicacion"]);
                       ASSERT_FALSE(ids.empty());
                       EXPECT_EQ(ids.back().substr(ids.back().rfind('-')), "-3");
                   }},
        BrokenCase{"config-unparseable.json",
                   [](const httplib::Result& res) {
                       EXPECT_EQ(res->status, 200);
                       // unwrapped() turns a shorter body into empty text, which does not parse
                       // either. The length check makes sure that the error comes from what stands
                       // inside the wrapping.
                       ASSERT_GE(res->body.size(), 2u);
                       EXPECT_THROW(Json::parse(unwrapped(res->body)), Json::parse_error);
                   }},
        BrokenCase{"config-transfer-failed.json",
                   [](const httplib::Result& res) {
                       EXPECT_EQ(res->status, 500);
                       EXPECT_TRUE(res->body.empty());
                   }}),
    [](const testing::TestParamInfo<BrokenCase>& info) {
        // Test names may hold only letters, digits and underscores, so the extension is cut off
        // and each other character replaced: "config-one-char.json" becomes "config_one_char". Two
        // files that differ only in such characters would get the same name, which the test
        // library rejects.
        std::string name = info.param.scenario.substr(0, info.param.scenario.find('.'));
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// The campaign scenarios each break one thing the game's decoder must survive; the
// configuration they serve is the normal one, so the game gets as far as asking.
struct CampaignCase {
    std::string scenario;
    // Gets the campaigns reply as raw text, because some replies are not meant to parse, and the
    // normal campaigns with their addresses already filled in, so that parts of both can be
    // compared directly.
    std::function<void(const std::string& body, const Json& normal)> check;
};

class CampaignScenario : public testing::TestWithParam<CampaignCase> {};

TEST_P(CampaignScenario, ServesItsCampaignReplyBesideTheNormalConfiguration) {
    RunningServer server(scenarioPath(GetParam().scenario));
    auto config = server.client->Get(kConfigPath);
    ASSERT_TRUE(config);
    // A scenario in this suite must repeat the normal configuration exactly, so a change to that
    // part of normal.json has to be made in these files too.
    EXPECT_EQ(Json::parse(unwrapped(config->body)).dump(), readJson(scenarioPath("normal.json"))["config"].dump());
    auto res = server.client->Get(kCampaignsPath);
    ASSERT_TRUE(res);
    // Holds for each row: what is broken here is the body, not the status.
    EXPECT_EQ(res->status, 200);
    std::string normal = readJson(scenarioPath("normal.json"))["campaigns"].dump();
    // The reply carries real addresses, so without this step the untouched campaigns would not
    // compare equal.
    replaceAll(normal, "{base}", server.base());
    GetParam().check(res->body, Json::parse(normal));
}

// The first three rows compare the text itself, since an empty body cannot be parsed and "[]" and
// "{}" must be told apart.
INSTANTIATE_TEST_SUITE_P(
    Campaigns, CampaignScenario,
    testing::Values(
        CampaignCase{"campaigns-empty-array.json", [](const std::string& body, const Json&) { EXPECT_EQ(body, "[]"); }},
        CampaignCase{"campaigns-empty-object.json", [](const std::string& body, const Json&) { EXPECT_EQ(body, "{}"); }},
        CampaignCase{"campaigns-empty-body.json", [](const std::string& body, const Json&) { EXPECT_EQ(body, ""); }},
        CampaignCase{"campaigns-no-recursos.json",
                     [](const std::string& body, const Json& normal) {
                         Json reply = Json::parse(body);
                         ASSERT_EQ(reply.size(), 3u);
                         // The broken campaign stands in the middle with an intact one on each
                         // side, so a decoder that gives up at the first problem can be told from
                         // one that goes on.
                         EXPECT_EQ(reply[0], normal[0]);
                         EXPECT_FALSE(reply[1].contains("recursos"));
                         EXPECT_EQ(reply[1]["_id"], normal[1]["_id"]);
                         EXPECT_EQ(reply[2], normal[2]);
                     }},
        CampaignCase{"campaigns-recursos-empty.json",
                     [](const std::string& body, const Json& normal) {
                         Json reply = Json::parse(body);
                         ASSERT_EQ(reply.size(), 3u);
                         // Here the member is present but holds an empty array, unlike the row
                         // before, where it is absent.
                         EXPECT_EQ(reply[1]["recursos"], Json::array());
                         EXPECT_EQ(reply[2], normal[2]);
                     }},
        CampaignCase{"campaigns-ids-as-strings.json",
                     [](const std::string& body, const Json&) {
                         Json reply = Json::parse(body);
                         ASSERT_EQ(reply.size(), 3u);
                         // A JSON number never equals a string, so these also check the type. The
                         // three texts are a whole number, a fraction and a word with no digits.
                         EXPECT_EQ(reply[0]["id_app"], "12");
                         EXPECT_EQ(reply[1]["id_app"], "12.9");
                         EXPECT_EQ(reply[2]["id_app"], "doce");
                     }},
        CampaignCase{"campaigns-null-values.json",
                     [](const std::string& body, const Json& normal) {
                         Json reply = Json::parse(body);
                         ASSERT_EQ(reply.size(), 3u);
                         // The nulls sit at different depths: in the first campaign's own members,
                         // in a creative of the second, and in one creative's address in the
                         // third. The neighbours compared with the normal reply show that the rest
                         // was kept.
                         EXPECT_TRUE(reply[0]["_id"].is_null());
                         EXPECT_TRUE(reply[0]["id_app"].is_null());
                         EXPECT_EQ(reply[0]["recursos"], normal[0]["recursos"]);
                         EXPECT_TRUE(reply[1]["recursos"][0]["id"].is_null());
                         EXPECT_TRUE(reply[1]["recursos"][0]["plataforma"].is_null());
                         EXPECT_EQ(reply[1]["recursos"][0]["url"], normal[1]["recursos"][0]["url"]);
                         EXPECT_TRUE(reply[2]["recursos"][1]["url"].is_null());
                     }},
        CampaignCase{"campaigns-missing-keys.json",
                     [](const std::string& body, const Json& normal) {
                         Json reply = Json::parse(body);
                         ASSERT_EQ(reply.size(), 3u);
                         // contains() is used because indexing would add the missing member as
                         // null.
                         EXPECT_FALSE(reply[0].contains("_id"));
                         EXPECT_EQ(reply[0]["id_app"], normal[0]["id_app"]);
                         EXPECT_FALSE(reply[1].contains("id_app"));
                         EXPECT_FALSE(reply[2]["recursos"][0].contains("tipo"));
                         EXPECT_EQ(reply[2]["recursos"][0]["url"], normal[2]["recursos"][0]["url"]);
                     }},
        CampaignCase{"campaigns-wrong-case-tipo.json",
                     [](const std::string& body, const Json&) {
                         Json reply = Json::parse(body);
                         // Finds the banners by their id, as "tipo" is the very member that is
                         // altered. The order of campaigns is kept, so the list compared below
                         // gives one spelling for each: lower case, a trailing space, and upper
                         // case.
                         std::vector<std::string> banners;
                         for (const Json& c : reply)
                             for (const Json& r : c["recursos"])
                                 if (r["id"].get<std::string>().find("-banner") != std::string::npos)
                                     banners.push_back(r["tipo"]);
                         EXPECT_EQ(banners, (std::vector<std::string>{"banner", "Banner ", "BANNER"}));
                         EXPECT_EQ(reply[0]["recursos"][1]["tipo"], "interstitial");
                         EXPECT_EQ(reply[1]["recursos"][1]["tipo"], "Interstitial") << "the others stay right";
                     }}),
    [](const testing::TestParamInfo<CampaignCase>& info) {
        std::string name = info.param.scenario.substr(0, info.param.scenario.find('.'));
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// Every scenario file of the folder loads and is in the list of docs/adserver.md.
TEST(ScenarioFolder, EveryFileLoadsAndIsDocumented) {
    std::ifstream docFile(std::string(HOYO_ADSERVER_DIR) + "/../../docs/adserver.md");
    std::string doc((std::istreambuf_iterator<char>(docFile)), std::istreambuf_iterator<char>());
    // A file that could not be opened also reads as empty text, so a wrong path is caught here and
    // not reported as missing documentation for each scenario.
    ASSERT_FALSE(doc.empty());
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(HOYO_ADSERVER_DIR) + "/scenarios")) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        // Calls the loader directly in the test process, so no server is started.
        EXPECT_NO_THROW(Scenario::load(entry.path()));
        // Looks for the name as a whole table cell in backquotes, so a mention in running text
        // does not count as documented.
        EXPECT_NE(doc.find("| `" + name + "` |"), std::string::npos) << "not in the scenario list";
    }
    // Without this the test would pass on a folder with no scenarios, because the loop would check
    // nothing.
    EXPECT_GT(files, 1);
}

// The dead-slow file waits longer than any client; a copy with a short delay shows that
// the wait is only a wait: a patient client still gets the normal reply.
TEST(DeadSlowScenario, OutwaitsAnImpatientClientAndThenServesTheConfiguration) {
    Json scenario = readJson(scenarioPath("config-dead-slow.json"));
    EXPECT_GE(scenario["responses"]["get_app_cliente"]["delay_ms"].get<int>(), 60000);
    // Lies well between the two clients' limits: 1500 ms is far more than the 100 ms of the first
    // and far less than the 60 s of the second.
    scenario["responses"]["get_app_cliente"]["delay_ms"] = 1500;
    TempDir dir;
    RunningServer server(dir.write("slow.json", scenario.dump()));

    httplib::Client impatient("127.0.0.1", server.port);
    impatient.set_read_timeout(std::chrono::milliseconds(100));
    auto gaveUp = impatient.Get(kConfigPath);
    EXPECT_FALSE(gaveUp);
    // Tells a read that timed out from a connection that could not be made, which would fail as
    // well.
    EXPECT_EQ(gaveUp.error(), httplib::Error::Read);

    // A new client with its own connection; its request is held back for the full delay again, and
    // the one given up before must not spoil it.
    httplib::Client patient("127.0.0.1", server.port);
    patient.set_read_timeout(std::chrono::seconds(60));
    auto res = patient.Get(kConfigPath);
    ASSERT_TRUE(res);
    EXPECT_EQ(Json::parse(unwrapped(res->body)).dump(), scenario["config"].dump());
}

}  // namespace
}  // namespace hoyo::test

/*
 * Drives the ad server from outside and checks what it answers and what it remembers. Every test
 * but one starts its own server process, sends requests through the attached client, then inspects
 * the replies or reads the record back through recorded(). The record holds one JSON object per
 * request in order of arrival, and a new server starts with none, so tests can rely on exact
 * counts and positions. The remaining test fills a RequestLog inside this process, where tiny
 * limits make its bounds easy to reach.
 */
#include <gtest/gtest.h>

#include <regex>

#include "RequestLog.h"
#include "TestSupport.h"

namespace hoyo::test {
namespace {

// Throws on failure because it returns a value, which the ASSERT_ macros do not allow; GoogleTest
// turns the exception into a failed test. An empty body yields an empty vector, and a line that is
// not valid JSON throws from parse().
std::vector<Json> recorded(httplib::Client& client) {
    auto res = client.Get("/_requests");
    if (!res) throw std::runtime_error("no answer from /_requests");
    std::vector<Json> lines;
    std::istringstream text(res->body);
    for (std::string line; std::getline(text, line);) lines.push_back(Json::parse(line));
    return lines;
}

TEST(RecordedRequests, ComeBackAsJsonLinesWithTheQueryDecodedInOrder) {
    RunningServer server(scenarioPath("normal.json"));
    server.client->Get("/get_app_cliente?id=17&version=1.0+beta&user=admin");
    server.client->Get("/get_campanas_cliente?pais=ES&idioma=es&categorias[]=deportes&categorias[]=juegos%20de%20mesa"
                       "&plataforma=Android&vacio=&solo");

    std::vector<Json> lines = recorded(*server.client);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["method"], "GET");
    EXPECT_EQ(lines[0]["path"], "/get_app_cliente");
    // Json is an ordered type, so comparing the dumped text checks the order of the keys as well
    // as their values. "+" stays a plus sign here, while "%20" in the next request becomes a
    // space.
    EXPECT_EQ(lines[0]["query"].dump(), R"({"id":"17","version":"1.0+beta","user":"admin"})");
    EXPECT_TRUE(std::regex_match(lines[0]["time"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
    // A repeated key becomes one array at the place of its first use. "vacio=" and "solo" both
    // read back as an empty string, so the query does not tell them apart; only the target does.
    EXPECT_EQ(lines[1]["query"].dump(),
              R"({"pais":"ES","idioma":"es","categorias[]":["deportes","juegos de mesa"],)"
              R"("plataforma":"Android","vacio":"","solo":""})");
    // rfind with position 0 can match only at the start, which makes this a "starts with" test.
    EXPECT_EQ(lines[1]["target"].get<std::string>().rfind("/get_campanas_cliente?pais=ES&", 0), 0u);
}

// The campaign request exactly as the game builds it: one "&categorias[]=" pair per
// category, read back undecoded in "target" and as a list in "query".
TEST(RecordedRequests, KeepTheCampaignRequestAddressAsSent) {
    RunningServer server(scenarioPath("normal.json"));
    const std::string request =
        "/get_campanas_cliente?pais=ES&idioma=es&categorias[]=deportes&categorias[]=casual&plataforma=Android"
        "&user=admin&id=17&version=1";
    const std::string page = "/publi/htmls/campanyas/banner.html?tema=tidepool&enviar_eventos=true&app_origen=17"
                             "&version_app=1&app_destino=21&id_ubicacion=Hoyo-Banner-320x50px-1&id_recurso=tide-banner"
                             "&id_campanya=camp-tidepool-01&idioma=es&pais=ES&plataforma=Android&id_dispositivo=0a1b";
    ASSERT_EQ(server.client->Get(request)->status, 200);
    ASSERT_EQ(server.client->Get(page)->status, 200);
    std::vector<Json> lines = recorded(*server.client);
    ASSERT_EQ(lines.size(), 2u);
    // Equality with the string that was sent holds only if neither the client nor the server
    // escapes the square brackets.
    EXPECT_EQ(lines[0]["target"], request);
    EXPECT_EQ(lines[0]["query"]["categorias[]"], Json::array({"deportes", "casual"}));
    EXPECT_EQ(lines[0]["query"]["id"], "17");
    EXPECT_EQ(lines[1]["target"], page);
    EXPECT_EQ(lines[1]["query"]["id_dispositivo"], "0a1b");
}

// The bytes FF and FE never occur in UTF-8, so each comes back as one replacement character; left
// raw, they would make parse() in recorded() throw. C3 B1 is a valid pair and decodes normally.
// "%4" lacks its second digit and stays as written. The target keeps the escapes, so the bytes
// that were sent can still be told from it.
TEST(RecordedRequests, KeepBytesThatAreNotTextWithoutBreakingTheReadBack) {
    RunningServer server(scenarioPath("normal.json"));
    server.client->Get("/publi/evento?bad=%FF%FE&ok=%C3%B1&cut=%4");
    std::vector<Json> lines = recorded(*server.client);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["query"]["ok"], "ñ");
    EXPECT_EQ(lines[0]["query"]["cut"], "%4");
    EXPECT_EQ(lines[0]["query"]["bad"], "\xEF\xBF\xBD\xEF\xBF\xBD");  // two U+FFFD
    EXPECT_EQ(lines[0]["target"], "/publi/evento?bad=%FF%FE&ok=%C3%B1&cut=%4");
}

TEST(RecordedRequests, IncludeTheTrackingQueriesOfPagesAndClearOnReset) {
    RunningServer server(scenarioPath("normal.json"));
    const std::string page =
        "/publi/htmls/defaultInterAndroid.html?enviar_eventos=true&app_origen=17&version_app=1&app_destino=-1"
        "&id_ubicacion=Hoyo-Interstitial-720x1080px-1&id_recurso=interPorDefecto&id_campanya=CampanyaPorDefecto"
        "&idioma=es&pais=ES&plataforma=Android&id_dispositivo=abc123";
    ASSERT_EQ(server.client->Get(page)->status, 200);
    // 204 means an answer without a body; the request is recorded like a page load.
    ASSERT_EQ(server.client->Get("/publi/evento?evento=impresion&app_origen=17")->status, 204);

    std::vector<Json> lines = recorded(*server.client);
    ASSERT_EQ(lines.size(), 2u);  // the reads of /_requests are not recorded
    EXPECT_EQ(lines[0]["path"], "/publi/htmls/defaultInterAndroid.html");
    EXPECT_EQ(lines[0]["query"]["id_recurso"], "interPorDefecto");
    EXPECT_EQ(lines[0]["query"]["app_destino"], "-1");
    EXPECT_EQ(lines[0]["query"]["id_dispositivo"], "abc123");
    EXPECT_EQ(lines[1]["query"]["evento"], "impresion");

    // Reset works by POST and by GET. The request between the two gives the second reset something
    // to clear, and the empty record after each shows that a reset leaves no entry of its own.
    ASSERT_EQ(server.client->Post("/_reset")->status, 200);
    EXPECT_TRUE(recorded(*server.client).empty());
    server.client->Get("/get_app_cliente?id=1");
    ASSERT_EQ(server.client->Get("/_reset")->status, 200);
    EXPECT_TRUE(recorded(*server.client).empty());
}

TEST(RecordedRequests, AreLoggedOneLinePerRequest) {
    RunningServer server(scenarioPath("normal.json"));
    server.client->Get("/get_app_cliente?id=17");
    server.client->Get("/no/such/page.html");
    // The stop comes before the output is read: once the exit code is known, output() waits for
    // the end of the pipe, so both log lines have arrived. Exit code 0 means the server handled
    // SIGTERM and ended normally; a death by that signal would give 128 + 15 = 143.
    EXPECT_EQ(server.process->stop(SIGTERM), 0);
    std::string output = server.process->output();
    EXPECT_NE(output.find("GET /get_app_cliente?id=17 200 "), std::string::npos) << output;
    EXPECT_NE(output.find("GET /no/such/page.html 404 "), std::string::npos) << output;
}

// The record keeps the newest entries and cuts long targets, whatever comes in.
TEST(RecordedRequests, StayBoundedInCountAndSize) {
    // Five entries at most, and 64 bytes of target. Of the 1002 requests recorded below, the last
    // five remain: n=997, 998 and 999 at indexes 0 to 2, then the long target at 3 and the long
    // method at 4.
    RequestLog log(RequestLog::Limits{5, 64});
    for (int i = 0; i < 1000; ++i) log.record("GET", "/publi/evento?n=" + std::to_string(i));
    log.record("GET", "/get_campanas_cliente?relleno=" + std::string(100000, 'x'));
    log.record(std::string(5000, 'M'), "/");

    std::vector<Json> lines;
    std::istringstream text(log.jsonLines());
    for (std::string line; std::getline(text, line);) lines.push_back(Json::parse(line));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["query"]["n"], "997") << "the oldest go first";
    EXPECT_EQ(lines[2]["query"]["n"], "999");
    // The "truncated" key is absent, not false, on an entry that was kept whole.
    EXPECT_FALSE(lines[2].contains("truncated"));
    EXPECT_EQ(lines[3]["target"].get<std::string>().size(), 64u);
    EXPECT_EQ(lines[3]["target"].get<std::string>().rfind("/get_campanas_cliente?relleno=xxx", 0), 0u);
    EXPECT_EQ(lines[3]["truncated"], true);
    // The method is bounded too, though the exact length is left open. Cutting it sets the same
    // flag, even with a target as short as "/".
    EXPECT_LT(lines[4]["method"].get<std::string>().size(), 100u);
    EXPECT_EQ(lines[4]["truncated"], true);

    log.clear();
    EXPECT_EQ(log.jsonLines(), "");
}

TEST(Pages, TheAddressesTheGameBuildsAreServedAsHtml) {
    RunningServer server(scenarioPath("normal.json"));
    const std::string tracking = "&app_origen=17&version_app=1&app_destino=-1&id_ubicacion=X-1&idioma=es&pais=ES";
    // The loop deduces its list type from the braces, which needs every element to have the same
    // type; that is why the plain literals are wrapped in std::string.
    for (const std::string& path : {
             "/publi/htmls/defaultBannerAndroid.html?enviar_eventos=true" + tracking,
             "/publi/htmls/defaultInterAndroid.html?enviar_eventos=true" + tracking,
             "/publi/htmls/defaultIncentivadoAndroid.html?enviar_eventos=true" + tracking,
             std::string("/politicas/privacidad.html"),
             std::string("/politicas/admob.html"),
             std::string("/politicas/kestrel.html"),
             std::string("/politicas/zentrova.html"),
             std::string("/store/apps/details?id=app.21"),
             std::string("/"),
         }) {
        auto res = server.client->Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 200) << path;
        EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8") << path;
    }
}

// The game's settings name its policy pages relative to the web host; each must be a
// privacy page here: a policy title, its sections, the player's choice and a contact.
TEST(Pages, EveryPolicyPageTheSettingsNameIsAPrivacyPage) {
    RunningServer server(scenarioPath("normal.json"));
    Json policy = readJson(std::string(HOYO_ADSERVER_DIR) + "/../../assets/config/hoyo.json")["policy"];
    // Without a minimum, an empty "policy" object would let the loop below pass without checking a
    // page.
    ASSERT_GE(policy.size(), 4u);
    for (const auto& [network, path] : policy.items()) {
        SCOPED_TRACE(network);
        auto res = server.client->Get("/" + path.get<std::string>());
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
        // [^<]* cannot cross a tag, so the word has to stand inside the title itself.
        EXPECT_TRUE(std::regex_search(res->body, std::regex("<title>[^<]*(Policy|Privacy)[^<]*</title>")));
        const std::string& html = res->body;
        int sections = 0;
        for (std::size_t at = html.find("<h2 id="); at != std::string::npos; at = html.find("<h2 id=", at + 1))
            ++sections;
        EXPECT_GE(sections, 5);
        for (const char* id : {"id=\"choice\"", "id=\"contact\""}) EXPECT_NE(html.find(id), std::string::npos) << id;
    }
}

// Every stylesheet, script and link a page names must be there too.
TEST(Pages, EveryFileAPageReferencesIsServed) {
    RunningServer server(scenarioPath("normal.json"));
    // Values containing "#" or ":" do not match at all, which leaves out fragments and absolute
    // links with a scheme. The raw string needs its own delimiter because the pattern contains )"
    // itself.
    const std::regex reference(R"re((?:href|src)="([^"#:]+)")re");
    std::filesystem::path root = std::filesystem::path(HOYO_ADSERVER_DIR) / "pages";
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".html") continue;
        std::ifstream in(entry.path());
        std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A relative reference counts from the folder of the page's address. For a page directly
        // in the root this gives "/./", which the normalising below reduces to "/".
        std::string folder = "/" + entry.path().parent_path().lexically_relative(root).string() + "/";
        if (entry.path().filename() == "details.html") folder = "/store/apps/";  // served at /store/apps/details
        for (std::sregex_iterator m(html.begin(), html.end(), reference), end; m != end; ++m) {
            std::string target = (*m)[1].str();
            // The query is cut off first, then the path is joined and normalised:
            // "../css/a.css?v=1" in "/publi/htmls/" becomes "/publi/css/a.css". A target starting
            // with "/" replaces the folder, as it does in a browser.
            std::string resolved =
                (std::filesystem::path(folder) / target.substr(0, target.find('?'))).lexically_normal().string();
            auto res = server.client->Get(resolved);
            ASSERT_TRUE(res) << resolved;
            EXPECT_EQ(res->status, 200) << entry.path() << " names " << target;
            ++checked;
        }
    }
    EXPECT_GT(checked, 10);
}

TEST(Pages, PathsLeavingTheFolderAreRefused) {
    RunningServer server(scenarioPath("normal.json"));
    // Different spellings of a way out: plain dots, escaped dots in both letter cases, escaped
    // slashes, a doubled leading slash and a bare parent. The expected 403 sets a refusal apart
    // from the 404 of a missing page.
    for (const std::string& path : {
             std::string("/publi/../../../../etc/passwd"),
             std::string("/publi/%2e%2e/%2E%2E/%2e%2e/%2e%2e/etc/passwd"),
             std::string("/publi/htmls/..%2f..%2f..%2f..%2fetc%2fpasswd"),
             std::string("//etc/passwd"),
             std::string("/.."),
         }) {
        auto res = server.client->Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 403) << path;
        EXPECT_EQ(res->body.find("root:"), std::string::npos) << path;
    }
    // The paths reached the server as written, not tidied up by the client.
    std::vector<Json> lines = recorded(*server.client);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["target"], "/publi/../../../../etc/passwd");
}

TEST(Pages, SymlinksOutOfTheFolderAreRefusedAndInsideItServed) {
    // Both folders are declared before the server, so they are removed only after it has been
    // stopped.
    TempDir outside;
    std::string secret = outside.write("secret.txt", "not for the web");
    TempDir pages;
    pages.write("page.html", "<p>inside</p>");
    std::filesystem::create_directory_symlink(outside.path(), pages.path() / "linkdir");
    std::filesystem::create_symlink(secret, pages.path() / "link.txt");
    std::filesystem::create_symlink(pages.path() / "page.html", pages.path() / "alias.html");

    RunningServer server(scenarioPath("normal.json"), {"--pages", pages.path().string()});
    EXPECT_EQ(server.client->Get("/page.html")->body, "<p>inside</p>");
    EXPECT_EQ(server.client->Get("/alias.html")->body, "<p>inside</p>");
    // The first path is itself a link; the second is an ordinary file reached through a linked
    // folder, which a check of the last path component alone would miss. alias.html above shows
    // that what counts is where a link leads.
    for (const char* path : {"/link.txt", "/linkdir/secret.txt"}) {
        auto res = server.client->Get(path);
        EXPECT_EQ(res->status, 403) << path;
        EXPECT_EQ(res->body.find("not for the web"), std::string::npos) << path;
    }
    EXPECT_EQ(server.client->Get("/missing.html")->status, 404);
}

}  // namespace
}  // namespace hoyo::test

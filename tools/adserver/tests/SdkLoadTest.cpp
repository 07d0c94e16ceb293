/*
 * Checks the simulated SDK load replies over HTTP and the parsing of the scenario's "sdk" member.
 * The HTTP tests start a server, with either the normal scenario or one built by
 * scenarioWithSdk(), and mostly fetch replies through load(). The last test hands text straight to
 * Scenario::parse, since bad input can be judged without a server.
 */
#include <gtest/gtest.h>

#include "Scenario.h"
#include "TestSupport.h"

namespace hoyo::test {
namespace {

// A scenario with the normal configuration and the given "sdk" member.
std::string scenarioWithSdk(const TempDir& tmp, const Json& sdk) {
    // An "sdk" member already in the normal scenario is replaced as a whole, not merged. The file
    // name is fixed, so a second call with the same folder overwrites the first scenario.
    Json scenario = readJson(scenarioPath("normal.json"));
    scenario["sdk"] = sdk;
    return tmp.write("sdk.json", scenario.dump());
}

// A wrong status is only an EXPECT, so the body is still parsed and returned to the caller. No
// reply, or a body that is not JSON, throws. A load without fill is an ordinary 200.
Json load(RunningServer& server, const std::string& target, int expectedStatus = 200) {
    auto res = server.client->Get(target);
    if (!res) throw std::runtime_error("no reply to " + target);
    EXPECT_EQ(res->status, expectedStatus) << target;
    return Json::parse(res->body);
}

TEST(SdkLoadReply, ScenarioDecidesFillPerNetworkAndFormatWithDefaultsElsewhere) {
    TempDir tmp;
    // nlohmann reads a braced list of string-and-value pairs as an object, hence the double
    // braces: {{"fill", false}} is {"fill": false}.
    RunningServer server(scenarioWithSdk(tmp, {{"admob",
                                                {{"interstitial", {{"fill", false}, {"error_code", 2},
                                                                   {"error_message", "Network error."}}},
                                                 {"rewarded", {{"fill", false}}},
                                                 {"banner", {{"expires_s", 5}}}}}}));
    struct Case {
        std::string target;
        bool fill;
        int code;
        std::string message;
        long long expires;
    };
    // The rewarded entry sets only "fill", so code 3 and "No fill." are defaults. The banner entry
    // sets only "expires_s", so it still fills. Columns that do not apply to a row's fill hold 0
    // or "" and are not compared.
    const Case cases[] = {
        {"/sdk/admob/load?format=interstitial&unit=u1", false, 2, "Network error.", 0},
        {"/sdk/admob/load?format=rewarded&unit=u2", false, 3, "No fill.", 0},
        {"/sdk/admob/load?format=banner&unit=u3", true, 0, "", 5},
        // Another network, and a format the scenario leaves out: the defaults.
        {"/sdk/kestrel/load?format=interstitial&unit=p1", true, 0, "", 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Json reply = load(server, c.target);
        // The fill decides whether "ad" or "error" is read next, so a mismatch has to stop here.
        ASSERT_EQ(reply["fill"], c.fill);
        if (c.fill) {
            EXPECT_FALSE(reply["ad"]["id"].get<std::string>().empty());
            EXPECT_TRUE(reply["ad"]["title"].is_string());
            EXPECT_EQ(reply["ad"]["expires_s"], c.expires);
        } else {
            EXPECT_EQ(reply["error"]["code"], c.code);
            EXPECT_EQ(reply["error"]["message"], c.message);
        }
    }
}

// Both requests are identical, so an id worked out from network, format and unit alone would fail.
TEST(SdkLoadReply, TwoFilledLoadsNeverShareAnId) {
    RunningServer server(scenarioPath("normal.json"));
    Json first = load(server, "/sdk/admob/load?format=banner&unit=u");
    Json second = load(server, "/sdk/admob/load?format=banner&unit=u");
    EXPECT_NE(first["ad"]["id"], second["ad"]["id"]);
}

TEST(SdkLoadReply, RefusesAnUnknownFormatOrAMissingUnitWithAnError) {
    RunningServer server(scenarioPath("normal.json"));
    // An unknown format, no format and no unit, in that order. The 400 reply keeps the shape of an
    // unfilled load, with "fill" and "error".
    for (const char* target : {"/sdk/admob/load?format=video&unit=u", "/sdk/admob/load?unit=u",
                               "/sdk/admob/load?format=banner"}) {
        SCOPED_TRACE(target);
        Json reply = load(server, target, 400);
        EXPECT_EQ(reply["fill"], false);
        EXPECT_FALSE(reply["error"]["message"].get<std::string>().empty());
    }
}

TEST(SdkLoadRecord, KeepsTheExtrasOfEachRequest) {
    RunningServer server(scenarioPath("normal.json"));
    load(server, "/sdk/admob/load?format=rewarded&unit=ca-app-pub-1&npa=1");
    auto record = server.client->Get("/_requests");
    ASSERT_TRUE(record);
    EXPECT_NE(record->body.find("/sdk/admob/load?format=rewarded&unit=ca-app-pub-1&npa=1"), std::string::npos)
        << record->body;
}

// The cases go down level by level, from "sdk" to network, format and field. Matching a substring
// lets the two negative-number cases require the field's full path and leave the wording open.
TEST(SdkScenario, BadSdkMembersAreNamedInTheError) {
    struct Case {
        const char* sdk;
        const char* expected;
    };
    const Case cases[] = {
        {R"([])", "\"sdk\" must be an object"},
        {R"({"admob": 1})", "sdk.admob must be an object"},
        {R"({"admob": {"video": {}}})", "unknown key \"video\" in sdk.admob"},
        {R"({"admob": {"banner": {"fill": "yes"}}})", "sdk.admob.banner.fill must be true or false"},
        {R"({"admob": {"banner": {"error_code": 1.5}}})", "sdk.admob.banner.error_code must be an integer"},
        {R"({"admob": {"banner": {"delay_ms": -1}}})", "sdk.admob.banner.delay_ms"},
        {R"({"admob": {"banner": {"expires_s": -1}}})", "sdk.admob.banner.expires_s"},
        {R"({"admob": {"banner": {"filled": true}}})", "unknown key \"filled\" in sdk.admob.banner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sdk);
        std::string text = std::string(R"({"config": {}, "sdk": )") + c.sdk + "}";
        try {
            Scenario::parse(text);
            // Reached only when parse() did not throw. An exception of another type is not caught
            // here and fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const ScenarioError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace hoyo::test

#include <regex>

#include <gtest/gtest.h>

#include "support/Process.h"

namespace hoyo::test {
namespace {

// The game's configuration fetch against the real local ad server, one scenario a case:
// the normal reply sets the networks up, every broken one stops the step with an error and
// the game goes on.
class AdServerScenario : public ::testing::TestWithParam<std::pair<const char*, bool>> {};

TEST_P(AdServerScenario, ConfigurationStepOutcome) {
    auto [scenario, fails] = GetParam();
    LocalAdServer server(std::string(scenario) + ".json");
    const std::string& base = server.base();
    ASSERT_FALSE(base.empty()) << server.listening();

    TempDir tmp("ads");
    auto run = runProcess({hoyoBinary(), "--headless", "--data-dir", tmp.path() + "/data", "--ad-server", base,
                           "--web-host", base, "--script",
                           tmp.file("s.txt", "frames 5\nwait-net\nad-inter 0\nad-rewarded 0\nframes 10\nquit\n")});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The stopped step says so in an error line of the mediation; its wording is its own.
    bool failed = std::regex_search(run.output, std::regex("(^|\n)error: [^\n]*PubliController"));
    EXPECT_EQ(failed, fails) << scenario << "\n" << run.output;
    EXPECT_NE(run.output.find("aaa PubliController-1: Start()"), std::string::npos);
    EXPECT_NE(run.output.find("aaa11: Cargando Inter 0"), std::string::npos) << "requests still run";

    auto requests = runProcess({"/usr/bin/curl", "-s", base + "_requests"});
    EXPECT_NE(requests.output.find("get_app_cliente"), std::string::npos) << requests.output;
    EXPECT_NE(requests.output.find("\"user\":\"admin\""), std::string::npos) << requests.output;
}

// The configuration fetch starts in the first frame, so a script that begins with wait-net
// must run that frame and wait for the transfer it starts: by the quit that follows, the
// configuration is applied, the networks are set up and the house network has asked for its
// campaigns, which it does only with an applied configuration.
TEST(WaitNet, AsTheFirstLineWaitsForTheConfigurationTheFirstFrameFetches) {
    LocalAdServer server("normal.json");
    const std::string& base = server.base();
    ASSERT_FALSE(base.empty()) << server.listening();

    TempDir tmp("wait-net");
    auto run = runProcess({hoyoBinary(), "--headless", "--data-dir", tmp.path() + "/data", "--ad-server", base,
                           "--web-host", base, "--script", tmp.file("s.txt", "wait-net\nquit\n")});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("error: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("aaa InNuestraController-70: " + base + "get_campanas_cliente"), std::string::npos)
        << run.output;

    auto requests = runProcess({"/usr/bin/curl", "-s", base + "_requests"});
    EXPECT_NE(requests.output.find("\"path\":\"/get_app_cliente\""), std::string::npos) << requests.output;
    EXPECT_NE(requests.output.find("\"path\":\"/get_campanas_cliente\""), std::string::npos) << requests.output;
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, AdServerScenario,
    ::testing::Values(std::pair{"normal", false}, std::pair{"config-one-char", true},
                      std::pair{"config-no-tiempo-entre-inters", true}, std::pair{"config-no-categories", true},
                      std::pair{"config-no-ubicaciones", true}, std::pair{"config-ubicaciones-empty", true},
                      std::pair{"config-placement-no-orden-redes", true}, std::pair{"config-resolution-capital-x", true},
                      std::pair{"config-interstitial-index-3", true}, std::pair{"config-unparseable", true},
                      std::pair{"config-transfer-failed", true}),
    [](const auto& info) {
        std::string name = info.param.first;
        for (char& c : name)
            if (c == '-') c = '_';
        return name;
    });

}  // namespace
}  // namespace hoyo::test

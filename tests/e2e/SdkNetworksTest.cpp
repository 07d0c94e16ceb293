/*
 * Runs the real game binary headless against a local ad server, then checks what the game printed
 * and what the server recorded. serve() has to come first, because play() and the record helpers
 * build their arguments from base_. play() runs one whole game process from a script, and
 * requested() afterwards reads back what that process asked the server for. Runs within a test
 * share one data directory, so a later run starts from what an earlier one saved.
 */
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Process.h"

namespace hoyo::test {
namespace {

// The three networks of the waterfall against the real local ad server, headless.
class SdkNetworks : public ::testing::Test {
protected:
    void serve(const std::string& scenario) {
        server_ = std::make_unique<LocalAdServer>(scenario);
        base_ = server_->base();
        ASSERT_FALSE(base_.empty()) << server_->listening();
    }
    // The data directory is the same for each call in a test, so two plays act as two sessions on
    // one device. The device options go at the end of the command line.
    ProcessResult play(const std::string& script, const std::vector<std::string>& device = {}) {
        std::vector<std::string> argv = {hoyoBinary(), "--headless", "--data-dir", tmp_.path() + "/data",
                                         "--ad-server", base_,       "--web-host", base_,
                                         "--script",    tmp_.file("s.txt", script)};
        argv.insert(argv.end(), device.begin(), device.end());
        return runProcess(argv);
    }
    // The targets of the recorded requests whose path starts with `path`.
    std::vector<std::string> requested(const std::string& path) const {
        // The path is appended without a slash, so base_ has to end in one. If curl fails, the
        // output holds no targets and the list comes back empty, which the callers' size and
        // emptiness checks report.
        std::string record = runProcess({"/usr/bin/curl", "-s", base_ + "_requests"}).output;
        std::vector<std::string> targets;
        std::regex target("\"target\":\"([^\"]*)\"");
        // rfind(path, 0) matches at position 0 only: for "/sdk/admob/load", the target
        // "/sdk/admob/load?a=1" is kept and "/x/sdk/admob/load" is not.
        for (auto it = std::sregex_iterator(record.begin(), record.end(), target); it != std::sregex_iterator(); ++it)
            if ((*it)[1].str().rfind(path, 0) == 0) targets.push_back((*it)[1]);
        return targets;
    }
    void resetRecord() const { runProcess({"/usr/bin/curl", "-s", base_ + "_reset"}); }

    TempDir tmp_{"sdk-networks"};
    std::unique_ptr<LocalAdServer> server_;
    std::string base_;
};

TEST_F(SdkNetworks, ARejectionInTheConsentPopupMakesEveryLaterAdMobRequestNonPersonalised) {
    serve("normal.json");
    const std::vector<std::string> spain = {"--locale", "es_ES", "--system-language", "Spanish"};
    auto first = play("wait-net\nframes 5\nconsent\nclick BotonRechazarGDPR\nframes 3\nconsent\nquit\n", spain);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("consent shown"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("question=\"¿Continuar viendo anuncios relevantes para ti?\""), std::string::npos)
        << "a Spanish device gets the Spanish texts\n"
        << first.output;
    EXPECT_NE(first.output.find("consent hidden"), std::string::npos) << "the answer closes it";

    // Forgets the first run's requests, so the check below sees only those made after the
    // rejection was stored.
    resetRecord();
    auto second = play("wait-net\nframes 5\nconsent\nscene Levels\nwait-net\nad-rewarded 0\nwait-net\nquit\n", spain);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("consent hidden"), std::string::npos) << "asked once only\n" << second.output;
    std::vector<std::string> admob = requested("/sdk/admob/load");
    // Without this minimum, an empty list would let the loop below pass without checking anything.
    ASSERT_GE(admob.size(), 2u) << "the preloaded interstitial and the rewarded video at least";
    for (const std::string& target : admob) EXPECT_NE(target.find("&npa=1"), std::string::npos) << target;
}

TEST_F(SdkNetworks, AWaterfallWhoseSdkNetworksFailEndsOnTheHouseAd) {
    serve("waterfall-to-house.json");
    auto run = play("wait-net\nframes 10\nscene Levels\nframes 10\nwebview\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string& out = run.output;
    // Each step of the interstitial's walk, in order.
    const char* steps[] = {"aaa11: Cargando Inter 0",
                           "aaa: Lanzando Inter Admob",
                           "aaa InAdmobController-122:  Inter Admob no cargado cargando siguiente...",
                           "aaa: Lanzando Inter Kestrel",
                           "aaa: Lanzando Inter Nuestra",
                           "aaa PubliController: InterstitialOpened de la red Nuestra",
                           "webview webViewInter: load http://127.0.0.1:"};
    // Each search starts where the previous step was found, so a step that was printed too early
    // counts as missing.
    std::size_t at = 0;
    for (const char* step : steps) {
        std::size_t found = out.find(step, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << step << "\n" << out;
        at = found;
    }
    // The log shows what the game tried; these show that the requests reached the server.
    EXPECT_FALSE(requested("/sdk/admob/load").empty());
    EXPECT_FALSE(requested("/sdk/kestrel/load").empty());
    EXPECT_FALSE(requested("/get_campanas_cliente").empty());
}

}  // namespace
}  // namespace hoyo::test

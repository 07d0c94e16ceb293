#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/XvfbServer.h"
#include "support/Process.h"

namespace hoyo::test {
namespace {

// The house network end to end against the real local ad server: a fresh player runs
// level 1 out of shots, accepts the offer, sits out the rewarded page's lock, closes it and
// shoots again with the three shots it gave. Headless the pages are recorded; in a window
// under Xvfb they are real WebKit pages fetched from the server.
struct Mode {
    const char* name;
    bool window;
};

class HouseAdsRun : public ::testing::TestWithParam<Mode> {
protected:
    static std::string script(bool window) {
        std::ostringstream s;
        s << "wait-net\nscene Levels\nframes 5\nclick BotonCerrarInterstitial\nlevel 1\n";
        for (int i = 0; i < 8; ++i) s << "shoot " << (i % 2 ? "-0.22" : "0.22") << " 0\nwait-rest\n";
        s << "frames 60\nstate\ndialog\nclick YesButton\nframes 3\n";
        if (window) s << "webview-wait\nframes 10\n";
        s << "webview\nclick BotonCerrarIncentivado\nframes 2\nstate\n"  // locked: nothing happens
             "clock +16\nframes 3\nclick BotonCerrarIncentivado\nframes 3\nstate\nwebview\n"
             "shoot 0.22 0\nwait-rest\nstate\nquit\n";
        return s.str();
    }
};

TEST_P(HouseAdsRun, TheRewardedPageGivesThreeShotsOnceItsLockHasRunOut) {
    const bool window = GetParam().window;
    std::unique_ptr<XvfbServer> xvfb;
    if (window) {
        if (!XvfbServer::available()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
        xvfb = std::make_unique<XvfbServer>(1280, 720);
        ASSERT_TRUE(xvfb->running()) << xvfb->error();
    }
    LocalAdServer server("house-ads.json");
    const std::string& base = server.base();
    ASSERT_FALSE(base.empty()) << server.listening();

    TempDir tmp("house-ads");
    // GL and X keep memory to the end of a window run; the sanitizer build would call it a leak.
    std::vector<std::string> argv = {"/usr/bin/env", "ASAN_OPTIONS=detect_leaks=0", hoyoBinary()};
    if (!window) argv.push_back("--headless");
    for (const std::string& a : {std::string("--data-dir"), tmp.path() + "/data", std::string("--ad-server"), base,
                                 std::string("--web-host"), base, std::string("--script"),
                                 tmp.file("s.txt", script(window))})
        argv.push_back(a);
    auto run = runProcess(argv);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string& out = run.output;
    auto has = [&](const std::string& text) { return out.find(text) != std::string::npos; };

    EXPECT_TRUE(has("level=1 tirosHechos=8 tirosMax=8 ")) << out;
    EXPECT_TRUE(has("Incen title=\"WATCH A VIDEO\" message=\"Watch a video to get 3 more shoots.\" YesButton=\"YES\" "
                    "NoButton=\"NO\" open=1"))
        << "the house network reported a ready video, so yes takes clicks\n"
        << out;
    // The rewarded page: the creative, the events flag, then the ten pairs in order.
    const std::string page =
        "/publi/htmls/campanyas/incentivado\\.html\\?tema=\\w+&enviar_eventos=true&app_origen=17&version_app=1"
        "&app_destino=\\d+&id_ubicacion=Hoyo-Incentivado-720x1080px-1&id_recurso=[\\w-]+&id_campanya=[\\w-]+"
        "&idioma=en&pais=US&plataforma=Android&id_dispositivo=[0-9a-f]{16}";
    EXPECT_TRUE(std::regex_search(out, std::regex("webViewIncentivado address=http://127\\.0\\.0\\.1:\\d+" + page +
                                                  " margins=0,45,0,0 visible")))
        << out;
    EXPECT_TRUE(has("aaa: descontando=> 15"));
    std::size_t locked = out.find("level=1 tirosHechos=8 tirosMax=8 ", out.find("webViewIncentivado address="));
    EXPECT_NE(locked, std::string::npos) << "the close during the lock changed nothing\n" << out;
    EXPECT_TRUE(has("aaa: TIEMPO!!!! "));
    const std::string reward = "aaa PubliController: RecompensaIncentivado de la red Nuestra";
    std::size_t at = out.find(reward);
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_EQ(out.find(reward, at + reward.size()), std::string::npos) << "one close, one reward";
    EXPECT_TRUE(has("level=1 tirosHechos=8 tirosMax=11 "));
    EXPECT_TRUE(has("level=1 tirosHechos=9 tirosMax=11 ")) << "the game went on with the new shots";
    if (window) {
        EXPECT_TRUE(has("aaa InNuestraController-433: CallOnLoaded[")) << out;
        EXPECT_TRUE(has("aaa InNuestraController-419: CallFromJS[ua=")) << "the loaded page answered the script\n"
                                                                         << out;
    }

    auto requests = runProcess({"/usr/bin/curl", "-s", base + "_requests"});
    const std::string& record = requests.output;
    EXPECT_NE(record.find("/get_campanas_cliente?pais=US&idioma=en&categorias[]=deportes&categorias[]=casual"
                          "&plataforma=Android&user=admin&id=17&version=1"),
              std::string::npos)
        << record;
    if (window) {
        EXPECT_TRUE(std::regex_search(record, std::regex(page + "\""))) << "WebKit fetched the page\n" << record;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, HouseAdsRun, ::testing::Values(Mode{"headless", false}, Mode{"window", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hoyo::test

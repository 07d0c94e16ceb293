#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "OneCourseAssets.h"
#include "support/Process.h"

namespace hoyo::test {
namespace {

struct Rest {
    bool atRest = false, holed = false;
    float x = 0.0f, z = 0.0f;
};

std::vector<Rest> states(const std::string& output) {
    std::vector<Rest> out;
    std::istringstream in(output);
    const std::regex ball("ball=\\(([-0-9.]+),[-0-9.]+,([-0-9.]+)\\)");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("level=", 0) != 0) continue;
        Rest r;
        r.atRest = line.find("bolaquieta=true") != std::string::npos;
        r.holed = line.find("finJuego=true") != std::string::npos;
        std::smatch m;
        if (std::regex_search(line, m, ball)) {
            r.x = std::stof(m[1]);
            r.z = std::stof(m[2]);
        }
        out.push_back(r);
    }
    return out;
}

// Slow and brisk approaches to a cup, straight and off-centre (lip-outs): every ball must
// drop in or roll out and rest. A ball used to hop on the rim forever, pushed up through
// the green by a contact turned to the face's normal where there was no face.
TEST(CupRim, EveryApproachDropsInOrRollsOutAndRests) {
    TempDir tmp("cup-rim");
    OneCourseAssets assets(
        tmp, R"({"level": 1, "spawn": [0,0,0], "hole": [0,0,6], "pieces": [{"type":"flat","from":[-1.5,-1.5],"to":[1.5,9]}]})");

    // Pulls from one that just reaches the cup to one that runs well past it; sideways
    // parts that miss the centre by up to about 0.15.
    const float pulls[] = {1.10f, 1.15f, 1.20f, 1.25f, 1.30f, 1.35f, 1.40f, 1.45f, 1.50f, 1.55f, 1.60f};
    const float sideways[] = {-0.03f, -0.015f, 0.0f, 0.015f, 0.03f};
    std::ostringstream script;
    for (float pull : pulls)
        for (float dx : sideways) script << "level 1\nframes 5\nshoot " << dx << " " << -pull << "\nseconds 15\nstate\n";
    auto run = runProcess({hoyoBinary(), "--headless", "--data-dir", tmp.path() + "/data", "--script",
                           tmp.file("sweep.txt", script.str())});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    auto rests = states(run.output);
    ASSERT_EQ(rests.size(), std::size(pulls) * std::size(sideways)) << run.output;
    int holed = 0;
    for (std::size_t i = 0; i < rests.size(); ++i) {
        float pull = pulls[i / std::size(sideways)], dx = sideways[i % std::size(sideways)];
        const Rest& r = rests[i];
        EXPECT_TRUE(r.atRest) << "pull " << pull << " sideways " << dx << ": still moving 15 s after the shot at ("
                              << r.x << ", " << r.z << ")";
        float fromCup = std::hypot(r.x, r.z - 6.0f);
        if (!r.holed) {
            EXPECT_GT(fromCup, 0.24f) << "pull " << pull << " sideways " << dx << ": resting over the cup, not in it";
        }
        holed += r.holed ? 1 : 0;
    }
    // The sweep spans both outcomes: it is a test of the rim, not of a wall of misses.
    EXPECT_GT(holed, 0);
    EXPECT_LT(holed, static_cast<int>(rests.size()));
}

}  // namespace
}  // namespace hoyo::test

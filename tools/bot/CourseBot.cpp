#include "CourseBot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "DistanceField.h"
#include "app/App.h"
#include "app/GameCommands.h"
#include "courses/CourseFile.h"
#include "game/CargoEstrellasNiveles.h"
#include "game/GlobalGameManager.h"
#include "game/ballController.h"
#include "platform/engine/Log.h"

namespace hoyo {

struct CourseBot::Field {
    DistanceField distance;
};

namespace {

// Pulls are kept to three decimals so the printed script plays exactly what was tried.
float rounded(float v) {
    float r = std::round(v * 1000.0f) / 1000.0f;
    return r == 0.0f ? 0.0f : r;  // no "-0.000" in scripts
}

constexpr int kSettleFrames = 5;

}  // namespace

CourseBot::CourseBot(Settings settings) : settings_(std::move(settings)) {
    Options options;
    options.headless = true;
    options.dataDir = settings_.dataDir;
    options.logToConsole = settings_.verbose;
    app_ = std::make_unique<App>(options);
    if (app_->openDataDir() || app_->openSettings() || app_->openPlatform())
        throw std::runtime_error("the bot cannot start the game in " + settings_.dataDir.string());
    const auto& row = CargoEstrellasNiveles::tabla().at(static_cast<std::size_t>(settings_.level - 1));
    threeStars_ = row.tres;
    if (settings_.maxShots <= 0) settings_.maxShots = threeStars_;
    std::string error;
    // The course the game itself reads: $HOYO_ASSETS as the app takes it, else the source tree.
    const char* env = std::getenv("HOYO_ASSETS");
    std::filesystem::path assets = env && *env ? std::filesystem::path(env) : std::filesystem::path(HOYO_ASSET_DIR);
    std::filesystem::path file = settings_.course.empty()
                                     ? assets / "courses" / ("P" + std::to_string(settings_.level) + ".json")
                                     : settings_.course;
    auto course = CourseFile::load(file, error);
    if (!course) throw std::runtime_error(error);
    hole_ = course->hole;
    field_ = std::make_unique<Field>(Field{DistanceField(*course)});
}

CourseBot::~CourseBot() = default;

CourseBot::Outcome CourseBot::evaluate(const std::vector<Shot>& shots) {
    World& world = app_->world();
    startLevel(world, settings_.level);
    app_->runFrames(kSettleFrames);
    Outcome out;
    for (const Shot& s : shots) {
        if (!shootPull(*app_, s.dx, s.dz)) break;
        waitForRest(*app_);
        ballController* level = currentLevel(world);
        if (!level) break;
        if (level->finJuego) {
            out.holed = true;
            break;
        }
    }
    if (ballController* level = currentLevel(world)) {
        out.shots = level->tracker() ? level->tracker()->tirosHechos : 0;
        out.ball = level->pelotaDeVerdad ? level->pelotaDeVerdad->transform().position() : glm::vec3(0.0f);
        out.holed = out.holed || level->finJuego;
    }
    out.distance = out.holed ? 0.0f : field_->distance.at({out.ball.x, out.ball.z});
    return out;
}

std::vector<CourseBot::Shot> CourseBot::candidates(const Outcome& from) const {
    std::vector<Shot> out;
    glm::vec2 toHole(hole_.x - from.ball.x, hole_.z - from.ball.z);
    float direct = std::atan2(toHole.x, toHole.y);
    std::vector<float> angles;
    for (int k = 0; k < 24; ++k) angles.push_back(static_cast<float>(k) * 3.14159265f / 12.0f);
    for (float d : {-0.16f, -0.1f, -0.05f, -0.025f, 0.0f, 0.025f, 0.05f, 0.1f, 0.16f}) angles.push_back(direct + d);
    for (float a : angles)
        for (float pull = 0.5f; pull <= 3.001f; pull += 0.25f) {
            // Pull back: the ball goes the other way.
            out.push_back({rounded(-std::sin(a) * pull), rounded(-std::cos(a) * pull)});
        }
    return out;
}

CourseBot::Result CourseBot::search() {
    struct Node {
        std::vector<Shot> shots;
        Outcome outcome;
    };
    Result result;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(settings_.budgetSeconds);
    auto outOfTime = [&] { return settings_.budgetSeconds > 0.0 && std::chrono::steady_clock::now() > deadline; };
    std::vector<Node> beam{{{}, evaluate({})}};
    ++result.evaluations;
    for (int depth = 1; depth <= settings_.maxShots; ++depth) {
        std::vector<Node> next;
        for (const Node& node : beam) {
            for (const Shot& shot : candidates(node.outcome)) {
                if (outOfTime()) return result;
                Node child{node.shots, {}};
                child.shots.push_back(shot);
                child.outcome = evaluate(child.shots);
                ++result.evaluations;
                if (child.outcome.holed) {
                    result.holed = true;
                    result.shots = child.shots;
                    return result;
                }
                next.push_back(std::move(child));
            }
        }
        std::sort(next.begin(), next.end(),
                  [](const Node& a, const Node& b) { return a.outcome.distance < b.outcome.distance; });
        if (next.size() > static_cast<std::size_t>(settings_.beam)) next.resize(static_cast<std::size_t>(settings_.beam));
        if (next.empty()) break;
        beam = std::move(next);
        result.shots = beam.front().shots;
    }
    return result;
}

std::string CourseBot::script(int level, const std::vector<Shot>& shots) {
    std::ostringstream out;
    out << "level " << level << "\n" << "frames " << kSettleFrames << "\n";
    out.setf(std::ios::fixed);
    out.precision(3);
    for (const Shot& s : shots) out << "shoot " << s.dx << " " << s.dz << "\nwait-rest\n";
    out << "state\n";
    return out.str();
}

}  // namespace hoyo

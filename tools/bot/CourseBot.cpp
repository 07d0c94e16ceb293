#include "CourseBot.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <set>
#include <sstream>

#include "DistanceField.h"
#include "ParkedGame.h"
#include "app/App.h"
#include "app/GameCommands.h"
#include "courses/CourseFile.h"
#include "game/CargoEstrellasNiveles.h"
#include "game/DragMouseOrbit.h"
#include "game/GameNames.h"
#include "game/GlobalGameManager.h"
#include "game/ballController.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/engine/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace hoyo {

struct CourseBot::Field {
    DistanceField distance;
};

struct CourseBot::Node {
    std::vector<Shot> shots;
    Outcome outcome;
    std::unique_ptr<ParkedGame> game;
};

namespace {

// Pulls are kept to three decimals so the printed script plays exactly what was tried.
float rounded(float v) {
    float r = std::round(v * 1000.0f) / 1000.0f;
    return r == 0.0f ? 0.0f : r;  // no "-0.000" in scripts
}

constexpr int kSettleFrames = 5;
constexpr float kPi = 3.14159265f;
// Two resting spots closer than this are one for the beam: it keeps different ways on.
constexpr float kSameSpot = 0.35f;
// Units a second under which a tried shot counts as done rolling.
constexpr float kSlow = 0.8f;
// The quick pass ends a depth at a resting spot this near the cup (walking distance), or one
// that gains this share of the most a shot has gained before.
constexpr float kNearCup = 1.5f;
constexpr float kGoodGain = 0.8f;

bool writeAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

ParkedGame::Report report(int id, const CourseBot::Outcome& o) {
    return {id, o.holed ? 1 : 0, o.shots, o.ball};
}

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
    if (settings_.minShots < 0) settings_.minShots = fewestShots(settings_.level, threeStars_);
    settings_.jobs = std::max(1, settings_.jobs);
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

CourseBot::Outcome CourseBot::scored(bool holed, int shots, glm::vec3 ball) const {
    Outcome out;
    out.holed = holed;
    out.shots = shots;
    out.ball = ball;
    out.distance = holed ? 0.0f : field_->distance.at({ball.x, ball.z});
    return out;
}

CourseBot::Outcome CourseBot::outcomeNow() {
    ballController* level = currentLevel(app_->world());
    if (!level) return scored(false, 0, glm::vec3(0.0f));
    return scored(level->finJuego, level->tracker() ? level->tracker()->tirosHechos : 0,
                  level->pelotaDeVerdad ? level->pelotaDeVerdad->transform().position() : glm::vec3(0.0f));
}

CourseBot::Outcome CourseBot::evaluate(const std::vector<Shot>& shots) {
    World& world = app_->world();
    startLevel(world, settings_.level);
    app_->runFrames(kSettleFrames);
    for (const Shot& s : shots) {
        if (!shootPull(*app_, s.dx, s.dz)) break;
        waitForRest(*app_);
        ballController* level = currentLevel(world);
        if (!level || level->finJuego) break;
    }
    return outcomeNow();
}

void CourseBot::waitForNextShot() { waitForRest(*app_); }

namespace {

// A subtree that is only drawn: meshes, no colliders, bodies or game code.
bool onlyDrawn(const GameObject& o) {
    for (const auto& c : o.components())
        if (!dynamic_cast<const MeshFilter*>(c.get()) && !dynamic_cast<const MeshRenderer*>(c.get())) return false;
    return std::all_of(o.children().begin(), o.children().end(), [](const GameObject* c) { return onlyDrawn(*c); });
}

}  // namespace

void CourseBot::dropScenery() {
    // Every frame's lookups by type walk all components, and the scenery's thousands of
    // drawn objects are most of them; no collider, body or game code is among them, so the
    // ball rolls the same without them (the replay test and search()'s check hold it).
    World& world = app_->world();
    for (GameObject* root : world.roots()) {
        const std::string& name = root->name();
        bool course = name.rfind("Escenario", 0) == 0 || (name.rfind("P", 0) == 0 && name.find("(Clone)") != std::string::npos);
        if (!course) continue;
        for (GameObject* child : root->children())
            if (onlyDrawn(*child)) world.destroy(*child);
    }
}

CourseBot::Outcome CourseBot::tryShot(Shot shot) {
    World& world = app_->world();
    ballController* level = currentLevel(world);
    GlobalGameManager* tracker = level ? level->tracker() : nullptr;
    if (!tracker) return scored(false, 0, glm::vec3(0.0f));
    int before = tracker->tirosHechos;
    if (!shootPull(*app_, shot.dx, shot.dz)) return outcomeNow();
    // The ball is off. The play camera's orbit looks for what stands between it and the
    // ball each frame (a tenth of a tried shot's time); this copy ends before the next shot,
    // which is the only thing that reads the camera's place.
    if (Camera* camera = Camera::main(world))
        if (auto* orbit = camera->gameObject().getComponent<DragMouseOrbit>()) orbit->setEnabled(false);
    // The copy is thrown away after this, so it can stop as soon as the ball rests: the
    // beam's own states come from branches that play the whole wait (waitForRest).
    // A ball this slow rolls about 0.06 units more on the level (drag alone stops it; on
    // level 44, 95 tried shots in 100 rolled under 0.07 more), and the ranking needs no more;
    // on a slope or beside the cup it goes on to rest. The last slow frames were a tenth of
    // a tried shot's frames.
    auto* body = level->pelotaDeVerdad ? level->pelotaDeVerdad->getComponent<Rigidbody>() : nullptr;
    auto nearlyStill = [&] {
        if (!body || tracker->tirosHechos <= before) return false;
        glm::vec3 v = body->velocity();
        glm::vec3 p = level->pelotaDeVerdad->transform().position();
        float toCup = glm::distance(glm::vec2(p.x, p.z), glm::vec2(hole_.x, hole_.z));
        return glm::dot(v, v) < kSlow * kSlow && std::abs(v.y) < 0.01f && toCup > 1.0f;
    };
    double end = world.time().time() + 30.0;
    while (!level->finJuego && !(tracker->tirosHechos > before && tracker->bolaquieta) && !nearlyStill() &&
           world.time().time() < end && world.time().timeScale() > 0.0f)
        app_->runFrames(1);
    return outcomeNow();
}

std::filesystem::path CourseBot::nodeDir() const { return settings_.dataDir / "nodes"; }

void CourseBot::serve(int id) {
    int in = open(ParkedGame::commandPipe(nodeDir(), id).c_str(), O_RDONLY | O_CLOEXEC);
    int out = in < 0 ? -1 : open(ParkedGame::reportPipe(nodeDir(), id).c_str(), O_WRONLY | O_CLOEXEC);
    if (out < 0) _exit(3);
    ParkedGame::Report here = report(id, outcomeNow());
    if (!writeAll(out, &here, sizeof here)) _exit(3);
    std::set<pid_t> running;
    auto reap = [&](bool block) {
        int status = 0;
        for (pid_t p; (p = waitpid(-1, &status, block ? 0 : WNOHANG)) > 0; block = false) running.erase(p);
    };
    std::string buffer;
    char chunk[4096];
    for (;;) {
        std::size_t eol = buffer.find('\n');
        if (eol == std::string::npos) {
            ssize_t n = read(in, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;  // the search let go of this state
            buffer.append(chunk, static_cast<std::size_t>(n));
            continue;
        }
        std::string line = buffer.substr(0, eol);
        buffer.erase(0, eol + 1);
        char kind = 0;
        int tag = 0;
        float dx = 0.0f, dz = 0.0f;
        if (std::sscanf(line.c_str(), "%c %d %a %a", &kind, &tag, &dx, &dz) != 4) continue;
        if (kind == 't') {
            while (static_cast<int>(running.size()) >= settings_.jobs) reap(true);
            pid_t pid = fork();
            if (pid == 0) {
                close(in);
                ParkedGame::Report r = report(tag, tryShot({dx, dz}));
                _exit(writeAll(out, &r, sizeof r) ? 0 : 3);
            }
            if (pid < 0) {
                ParkedGame::Report failed{-1, 0, 0, glm::vec3(0.0f)};
                writeAll(out, &failed, sizeof failed);
            } else {
                running.insert(pid);
            }
            reap(false);
        } else if (kind == 'b') {
            // Two forks, so the branch is nobody's child to wait for and outlives this state.
            pid_t middle = fork();
            if (middle == 0) {
                if (fork() == 0) {
                    close(in);
                    close(out);
                    if (shootPull(*app_, dx, dz)) waitForNextShot();
                    serve(tag);
                }
                _exit(0);
            }
            if (middle > 0) {
                int status = 0;
                waitpid(middle, &status, 0);
            }
        }
    }
    while (!running.empty()) reap(true);
    _exit(0);
}

std::unique_ptr<ParkedGame> CourseBot::parkRoot(int id) {
    auto game = std::make_unique<ParkedGame>(nodeDir(), id);
    // A fork copies only this thread: whatever the game still reads on a worker (the
    // course folder, at start) would never arrive in a copy, which would wait for ever.
    // Looking the course up finishes the reading here first.
    app_->world().resources().has(names::courseResource(settings_.level));
    // Whatever the copies print must not repeat what this process has buffered.
    std::cout.flush();
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("the bot cannot fork a copy of the game");
    if (pid == 0) {
        startLevel(app_->world(), settings_.level);
        dropScenery();  // gone at the end of the first frame
        app_->runFrames(kSettleFrames);
        // Sounds are made on worker threads, and a fork copies only this thread: a copy
        // waiting for a sound still being made would wait for ever. Make them all now.
        if (auto* clips = app_->world().service<ClipLibrary>())
            for (const std::string& name : clips->names()) clips->find(name);
        // Nobody looks at the copies' screen: without a 2D canvas the UI lays out and takes
        // input as before but draws nothing (drawing was a fifth of a tried shot's time).
        app_->world().setService<Canvas2D>(nullptr);
        malloc_trim(0);  // smaller copies fork faster
        serve(id);
    }
    return game;
}

std::vector<CourseBot::Shot> CourseBot::candidates(const Outcome& from, Pass pass) const {
    const bool coarse = pass != Pass::Fine;
    glm::vec2 ball(from.ball.x, from.ball.z);
    std::vector<float> angles;
    auto add = [&](float a) {
        for (float b : angles)
            if (std::abs(std::remainder(a - b, 2.0f * kPi)) < 0.01f) return;
        angles.push_back(a);
    };
    auto toward = [&](glm::vec2 p) { return std::atan2(p.x - ball.x, p.y - ball.y); };
    // Straight at the cup, finely.
    float direct = toward({hole_.x, hole_.z});
    std::size_t straight = angles.size();
    if (coarse)
        for (float d : {0.0f, -0.04f, 0.04f}) add(direct + d);
    else
        for (float d : {0.0f, -0.025f, 0.025f, -0.05f, 0.05f, -0.1f, 0.1f}) add(direct + d);
    straight = angles.size() - straight;
    // Along the walking way to the cup, at several reaches: round corners, bridges, gaps.
    const std::vector<float> reaches = coarse ? std::vector<float>{2.0f, 5.0f, 9.0f, 14.0f}
                                              : std::vector<float>{1.5f, 3.0f, 5.0f, 8.0f, 12.0f, 17.0f};
    for (float reach : reaches) {
        glm::vec2 p = field_->distance.ahead(ball, reach);
        if (glm::length(p - ball) < 0.5f) continue;
        float a = toward(p);
        add(a);
        if (!coarse)
            for (float d : {-0.06f, 0.06f}) add(a + d);
    }
    std::size_t aimed = angles.size();
    // A ring, for banks off walls and ways the field does not see.
    const int ring = coarse ? 8 : 16;
    for (int k = 0; k < ring; ++k) add(static_cast<float>(k) * 2.0f * kPi / static_cast<float>(ring));

    bool near = from.distance < 4.0f;
    std::vector<float> pulls;
    if (pass == Pass::Quick && !near)
        // Away from the cup the ball mostly goes best at three quarters to full power: of
        // the resting spots the beam kept over all 60 courses, 6% came from the two softest
        // of the coarse pulls, and the next best was within a unit of those almost always.
        pulls = {1.75f, 2.25f, 2.65f, 3.0f};
    else if (coarse)
        pulls = near ? std::vector<float>{0.3f, 0.45f, 0.6f, 0.8f, 1.0f, 1.3f, 1.7f, 2.2f}
                     : std::vector<float>{0.75f, 1.25f, 1.75f, 2.25f, 2.65f, 3.0f};
    else if (near)
        pulls = {0.25f, 0.35f, 0.45f, 0.55f, 0.65f, 0.75f, 0.9f, 1.05f, 1.2f, 1.4f, 1.7f, 2.0f, 2.5f, 3.0f};
    else
        pulls = {0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.3f, 2.65f, 3.0f};
    std::vector<Shot> out;
    // Pull back: the ball goes the other way.
    auto shoot = [&](float a, float pull) { out.push_back({rounded(-std::sin(a) * pull), rounded(-std::cos(a) * pull)}); };
    if (pass == Pass::Quick && !near) {
        // The quick pass stops a depth once a shot is good enough, so the likeliest come
        // first: the hardest pulls, along the way before straight at the cup, then banks.
        for (auto p = pulls.rbegin(); p != pulls.rend(); ++p)
            for (std::size_t k = 0; k < aimed; ++k) shoot(angles[(k + straight) % aimed], *p);
        std::vector<float> banks;  // every other pull, as below
        for (std::size_t p = 0; p < pulls.size(); p += 2) banks.insert(banks.begin(), pulls[p]);
        for (float pull : banks)
            for (std::size_t k = aimed; k < angles.size(); ++k) shoot(angles[k], pull);
        return out;
    }
    for (std::size_t k = 0; k < angles.size(); ++k) {
        float a = angles[k];
        // The ring's shots are coarser: banks are a fallback.
        for (std::size_t p = 0; p < pulls.size(); p += k < aimed ? 1 : 2)
            // Pull back: the ball goes the other way.
            out.push_back({rounded(-std::sin(a) * pulls[p]), rounded(-std::cos(a) * pulls[p])});
    }
    return out;
}

CourseBot::Result CourseBot::beamSearch(Pass pass, int width, std::chrono::steady_clock::time_point deadline) {
    Result result;
    auto outOfTime = [&] { return settings_.budgetSeconds > 0.0 && std::chrono::steady_clock::now() > deadline; };
    std::filesystem::create_directories(nodeDir());

    std::vector<Node> beam;
    {
        Node root;
        root.game = parkRoot(nextNode_++);
        auto r = root.game->connect();
        if (!r) throw std::runtime_error("the bot's copy of the game did not start the level");
        root.outcome = scored(r->holed != 0, r->shots, r->ball);
        beam.push_back(std::move(root));
    }
    struct Tried {
        std::size_t parent;
        Shot shot;
        Outcome outcome;
    };
    // The most a shot of this pass has brought the ball nearer (by the walking distance).
    float bestGain = 0.0f;
    for (int depth = 1; depth <= settings_.maxShots && !outOfTime(); ++depth) {
        std::vector<Tried> tried;
        bool holedOne = false, goodEnough = false;
        float bestHere = DistanceField::kOff;
        for (std::size_t i = 0; i < beam.size() && !holedOne && !goodEnough && !outOfTime(); ++i) {
            std::vector<Shot> shots = candidates(beam[i].outcome, pass);
            // In small batches, most promising first, so a shot that holes ends the search soon.
            // Four at least whatever --jobs, so up to four jobs try the same shots as one:
            // they only overlap the copies' forks and frames.
            const std::size_t batch = static_cast<std::size_t>(std::max(4, settings_.jobs));
            for (std::size_t from = 0; from < shots.size() && !holedOne && !goodEnough && !outOfTime(); from += batch) {
                std::size_t first = tried.size();
                for (std::size_t k = from; k < std::min(shots.size(), from + batch); ++k) {
                    if (!beam[i].game->tryShot(static_cast<int>(tried.size()), shots[k].dx, shots[k].dz))
                        throw std::runtime_error("a parked copy of the game went away");
                    tried.push_back({i, shots[k], {}});
                    tried.back().outcome.distance = DistanceField::kOff;
                }
                for (std::size_t k = first; k < tried.size(); ++k) {
                    auto r = beam[i].game->read();
                    if (!r) throw std::runtime_error("a parked copy of the game went away");
                    ++result.evaluations;
                    if (r->id < 0 || static_cast<std::size_t>(r->id) >= tried.size()) continue;
                    Outcome& o = tried[static_cast<std::size_t>(r->id)].outcome;
                    o = scored(r->holed != 0, r->shots, r->ball);
                    // Holed too soon: the course must not give way in fewer shots; not a way on either.
                    if (o.holed && depth < settings_.minShots) {
                        o.holed = false;
                        o.distance = DistanceField::kOff;
                    }
                    holedOne = holedOne || o.holed;
                    bestHere = std::min(bestHere, o.distance);
                }
                // The quick pass takes the first batch with a shot that ends near the cup or
                // gains about as much as the best shot of the depths before: over all 60
                // courses that tried a quarter fewer shots, and the spot kept was rarely
                // more than a unit worse than the best of the whole depth.
                float gain = beam.front().outcome.distance - bestHere;
                goodEnough = pass == Pass::Quick &&
                             (bestHere <= kNearCup || (bestGain > 0.0f && gain >= kGoodGain * bestGain));
            }
        }
        if (bestHere < DistanceField::kOff) bestGain = std::max(bestGain, beam.front().outcome.distance - bestHere);
        std::sort(tried.begin(), tried.end(), [](const Tried& a, const Tried& b) {
            if (a.outcome.holed != b.outcome.holed) return a.outcome.holed;
            return a.outcome.distance < b.outcome.distance;
        });
        // The next beam: the best spots, each some way from the others, played again in a
        // branch that keeps its state.
        std::vector<Node> next;
        for (const Tried& t : tried) {
            if (static_cast<int>(next.size()) >= width) break;
            if (t.outcome.distance >= DistanceField::kOff) break;
            // A shot that leaves the ball where it was (put back from the water, or stopped
            // dead) spends a shot on nothing; the quick pass takes no such way, so that a
            // state whose every shot comes back ends it instead of filling every depth left.
            const Node& from = beam[t.parent];
            if (pass == Pass::Quick && !t.outcome.holed &&
                glm::distance(glm::vec2(from.outcome.ball.x, from.outcome.ball.z),
                              glm::vec2(t.outcome.ball.x, t.outcome.ball.z)) < kSameSpot)
                continue;
            bool same = std::any_of(next.begin(), next.end(), [&](const Node& n) {
                return !t.outcome.holed && glm::distance(glm::vec2(n.outcome.ball.x, n.outcome.ball.z),
                                                         glm::vec2(t.outcome.ball.x, t.outcome.ball.z)) < kSameSpot;
            });
            if (same) continue;
            Node child;
            child.shots = beam[t.parent].shots;
            child.shots.push_back(t.shot);
            int id = nextNode_++;
            child.game = std::make_unique<ParkedGame>(nodeDir(), id);
            beam[t.parent].game->branch(id, t.shot.dx, t.shot.dz);
            auto r = child.game->connect();
            if (!r) throw std::runtime_error("a branch of the game did not park");
            child.outcome = scored(r->holed != 0, r->shots, r->ball);
            if (child.outcome.holed && depth < settings_.minShots) continue;
            if (child.outcome.holed) {
                result.holed = true;
                result.shots = child.shots;
                break;
            }
            next.push_back(std::move(child));
        }
        if (result.holed || next.empty()) break;
        beam = std::move(next);
        result.shots = beam.front().shots;
    }
    return result;
}

CourseBot::Result CourseBot::search() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                           std::chrono::duration<double>(settings_.budgetSeconds));
    // Most courses give way to a narrow beam over a few dozen shots a state; the wider
    // sets are for the ones that do not, each pass from the level's start again.
    auto inTime = [&] { return settings_.budgetSeconds <= 0.0 || std::chrono::steady_clock::now() < deadline; };
    Result result;
    for (Pass pass : {Pass::Quick, Pass::Coarse, Pass::Fine}) {
        if (result.holed || !inTime()) break;
        int before = result.evaluations;
        result = beamSearch(pass, pass == Pass::Fine ? settings_.beam : std::min(2, settings_.beam), deadline);
        result.evaluations += before;
    }
    std::error_code ec;
    std::filesystem::remove_all(nodeDir(), ec);
    // The same sequence from the level's start in this process, as a script plays it.
    Outcome check = evaluate(result.shots);
    result.verified = check.holed == result.holed &&
                      (!check.holed || check.shots == static_cast<int>(result.shots.size()));
    if (!result.verified) result.holed = false;
    return result;
}

std::vector<CourseBot::Outcome> CourseBot::evaluateParked(const std::vector<Shot>& shots) {
    std::filesystem::create_directories(nodeDir());
    std::vector<Outcome> out;
    std::unique_ptr<ParkedGame> game = parkRoot(nextNode_++);
    if (!game->connect()) throw std::runtime_error("the bot's copy of the game did not start the level");
    for (const Shot& s : shots) {
        int id = nextNode_++;
        auto child = std::make_unique<ParkedGame>(nodeDir(), id);
        game->branch(id, s.dx, s.dz);
        auto r = child->connect();
        if (!r) throw std::runtime_error("a branch of the game did not park");
        out.push_back(scored(r->holed != 0, r->shots, r->ball));
        game = std::move(child);
        if (out.back().holed) break;
    }
    return out;
}

std::vector<CourseBot::Outcome> CourseBot::tryFrom(const std::vector<Shot>& prefix, const std::vector<Shot>& tries) {
    std::filesystem::create_directories(nodeDir());
    std::unique_ptr<ParkedGame> game = parkRoot(nextNode_++);
    if (!game->connect()) throw std::runtime_error("the bot's copy of the game did not start the level");
    for (const Shot& s : prefix) {
        auto child = std::make_unique<ParkedGame>(nodeDir(), nextNode_);
        game->branch(nextNode_++, s.dx, s.dz);
        if (!child->connect()) throw std::runtime_error("a branch of the game did not park");
        game = std::move(child);
    }
    std::vector<Outcome> out(tries.size());
    for (std::size_t k = 0; k < tries.size(); ++k)
        if (!game->tryShot(static_cast<int>(k), tries[k].dx, tries[k].dz))
            throw std::runtime_error("a parked copy of the game went away");
    for (std::size_t k = 0; k < tries.size(); ++k) {
        auto r = game->read();
        if (!r) throw std::runtime_error("a parked copy of the game went away");
        if (r->id >= 0 && static_cast<std::size_t>(r->id) < out.size())
            out[static_cast<std::size_t>(r->id)] = scored(r->holed != 0, r->shots, r->ball);
    }
    return out;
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

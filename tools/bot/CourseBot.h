#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace hoyo {

class App;
class ParkedGame;

// Searches shot sequences for one course with the real game, headless, through the same
// steps a script takes, so a printed sequence replays with the same result through
// `hoyo --headless --script`.
//
// The beam's states are game processes parked by fork() after the shots that led to them
// (ParkedGame): a candidate shot is tried in a throwaway copy of its parent's process, so
// nothing is replayed from the level's start and every state is the exact one a replay
// reaches, game time (and so every moving obstacle) included.
class CourseBot {
public:
    struct Shot {
        float dx = 0.0f, dz = 0.0f;  // the pull from the ball, world units
    };
    struct Outcome {
        bool holed = false;
        int shots = 0;               // as the shot tracker counted them
        glm::vec3 ball{0.0f};
        float distance = 0.0f;       // walking distance left to the hole
    };
    struct Result {
        bool holed = false;
        std::vector<Shot> shots;
        int evaluations = 0;         // candidate shots played
        bool verified = false;       // replayed from the level's start with the same result
    };

    struct Settings {
        int level = 1;
        int maxShots = 0;              // 0: the level's 3-star value
        // A sequence that holes in fewer shots is not taken (-1: from level 6 on, half the
        // 3-star value, the least a course may need).
        int minShots = -1;
        int beam = 4;                  // sequences kept per depth
        int jobs = 1;                  // candidate shots played at once
        std::filesystem::path dataDir;
        std::filesystem::path course;  // empty: the level's file in the game's course folder
        double budgetSeconds = 0.0;    // give up the search after this long (0: no limit)
        bool verbose = false;          // the game's log on the console
    };

    explicit CourseBot(Settings settings);
    ~CourseBot();

    Result search();
    // Plays the sequence from the start of the level in this process, every frame of it.
    Outcome evaluate(const std::vector<Shot>& shots);
    // Plays the sequence through parked copies of the game (one per shot, as the search
    // does) and reports where each shot left the ball: must match evaluate() exactly.
    std::vector<Outcome> evaluateParked(const std::vector<Shot>& shots);
    // Parks the game after `prefix`, then tries each shot from there as the search does
    // (throwaway copies that stop when the ball rests); outcomes in the order given.
    std::vector<Outcome> tryFrom(const std::vector<Shot>& prefix, const std::vector<Shot>& tries);
    // The script that replays a sequence.
    static std::string script(int level, const std::vector<Shot>& shots);
    int threeStarShots() const { return threeStars_; }
    // The fewest shots a course of `level` with this 3-star value may be holed in.
    static int fewestShots(int level, int threeStars) { return level >= 6 ? (threeStars + 1) / 2 : 1; }
    // How thoroughly a pass of the search tries shots from each state (see candidates()).
    enum class Pass { Quick, Coarse, Fine };
    // The candidate shots from a resting ball: a few dozen (Quick, Coarse), or a few hundred.
    std::vector<Shot> candidates(const Outcome& from, Pass pass) const;

private:
    struct Field;
    struct Node;

    Result beamSearch(Pass pass, int width, std::chrono::steady_clock::time_point deadline);
    Outcome outcomeNow();
    Outcome scored(bool holed, int shots, glm::vec3 ball) const;
    // Forks the parked root (the level just started) or a branch; throws when it fails.
    std::unique_ptr<ParkedGame> parkRoot(int id);
    [[noreturn]] void serve(int id);
    // Plays one shot and runs frames until the ball rests (or the level ends): what a
    // candidate is ranked by.
    Outcome tryShot(Shot shot);
    // In a throwaway copy: drops what is only drawn, so its frames cost less.
    void dropScenery();
    void waitForNextShot();
    std::filesystem::path nodeDir() const;

    Settings settings_;
    std::unique_ptr<App> app_;
    int threeStars_ = 0;
    glm::vec3 hole_{0.0f};
    std::unique_ptr<Field> field_;
    int nextNode_ = 0;
};

}  // namespace hoyo

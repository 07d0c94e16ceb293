#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace hoyo {

class App;

// Searches shot sequences for one course with the real game, headless: each candidate is
// played from the level's start through the same steps a script takes, so a printed
// sequence replays with the same result through `hoyo --headless --script`.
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
        int evaluations = 0;
    };

    struct Settings {
        int level = 1;
        int maxShots = 0;            // 0: the level's 3-star value
        int beam = 3;                // sequences kept per depth
        std::filesystem::path dataDir;
        std::filesystem::path course;  // empty: assets/courses/P<level>.json
        double budgetSeconds = 0.0;    // give up the search after this long (0: no limit)
        bool verbose = false;        // the game's log on the console
    };

    explicit CourseBot(Settings settings);
    ~CourseBot();

    Result search();
    // Plays the sequence from the start of the level.
    Outcome evaluate(const std::vector<Shot>& shots);
    // The script that replays a sequence.
    static std::string script(int level, const std::vector<Shot>& shots);
    int threeStarShots() const { return threeStars_; }

private:
    std::vector<Shot> candidates(const Outcome& from) const;

    Settings settings_;
    std::unique_ptr<App> app_;
    int threeStars_ = 0;
    glm::vec3 hole_{0.0f};
    struct Field;
    std::unique_ptr<Field> field_;
};

}  // namespace hoyo

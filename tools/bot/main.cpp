// hoyo-bot --level N: finds a shot sequence that holes the course and prints it as a
// script for `hoyo --headless --script`.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include <CLI/CLI.hpp>

#include "CourseBot.h"
#include "courses/CourseFile.h"
#include "game/CargoEstrellasNiveles.h"
#include "platform/engine/Log.h"

namespace {

// The game reads its courses from an asset folder: for a course file given by path, a
// folder that shares the real one's other assets and holds that file as its level's course.
std::filesystem::path assetsWithCourse(const std::filesystem::path& dir, const std::filesystem::path& file, int level) {
    std::filesystem::path assets = dir / "assets";
    // The new folder gets a real `courses` directory of its own, so the course copied in below
    // lands here and not among the real assets.
    std::filesystem::create_directories(assets / "courses");
    // `courses` is skipped because its name is already taken by the directory made above; creating
    // a link over it would throw. The other entries are linked, not copied, so they cost no space.
    for (const auto& entry : std::filesystem::directory_iterator(HOYO_ASSET_DIR))
        if (entry.path().filename() != "courses")
            std::filesystem::create_directory_symlink(entry.path(), assets / entry.path().filename());
    // The file is renamed after its level: a course for level 12 becomes `P12.json`, whatever it
    // was called. copy_file throws if the target already exists.
    std::filesystem::copy_file(file, assets / "courses" / ("P" + std::to_string(level) + ".json"));
    return assets;
}

}  // namespace

// Exit status is 0 when the sequence holes the course, 1 when it does not, and 2 when no level is
// given or an exception is caught. Command-line errors leave earlier, with the status CLI11 picks.
int main(int argc, char** argv) {
    CLI::App cli{"hoyo-bot: finds shot sequences for a course", "hoyo-bot"};
    hoyo::CourseBot::Settings settings;
    // 0 stands for "not given": the option accepts only 1 to 60, so a user cannot enter it.
    settings.level = 0;
    bool verbose = false, starTable = false;
    std::string courseFile;
    cli.add_option("--level", settings.level, "Level to solve (1 to 60)")->check(CLI::Range(1, 60));
    cli.add_option("--course", courseFile, "Solve this course file instead of the level's own (its level by default)")
        ->check(CLI::ExistingFile);
    cli.add_option("--max-shots", settings.maxShots, "Most shots to try (default: the level's 3-star value)");
    cli.add_option("--min-shots", settings.minShots,
                   "Fewest shots a sequence may hole in (default: from level 6 on, half the 3-star value)")
        ->check(CLI::Range(0, 100));
    cli.add_option("--beam", settings.beam, "Sequences kept at each depth")->check(CLI::Range(1, 64));
    cli.add_option("--jobs", settings.jobs, "Candidate shots played at once (processes)")->check(CLI::Range(1, 64));
    cli.add_option("--budget", settings.budgetSeconds, "Give up after this many seconds of search (0: no limit)")
        ->check(CLI::Range(0.0, 86400.0));
    cli.add_flag("--verbose", verbose, "Show the game's log");
    cli.add_flag("--star-table", starTable, "Print the 3-star value of every level, one a line, and exit");
    CLI11_PARSE(cli, argc, argv);

    if (starTable) {
        for (const auto& row : hoyo::CargoEstrellasNiveles::tabla()) std::cout << row.tres << "\n";
        return 0;
    }
    // The process id keeps bots that run at the same time in separate folders.
    auto dir = std::filesystem::temp_directory_path() / ("hoyo-bot-" + std::to_string(getpid()));
    settings.dataDir = dir / "data";
    settings.verbose = verbose;
    try {
        if (!courseFile.empty()) {
            std::string error;
            auto course = hoyo::CourseFile::load(courseFile, error);
            if (!course) throw std::runtime_error(error);
            // This must come before the comparison below. For a level 12 course, leaving out
            // --level adopts 12 and passes, while --level 7 is kept and rejected.
            if (settings.level == 0) settings.level = course->level;
            // The game files a course under the level it names, whatever the file is called.
            if (settings.level != course->level)
                throw std::runtime_error("the course " + courseFile + " is level " + std::to_string(course->level) +
                                         "; give --level " + std::to_string(course->level) + " or leave it out");
            settings.course = courseFile;
            // Set before the bot is constructed, so processes it forks inherit the value; the
            // final 1 replaces a value already in the environment.
            setenv("HOYO_ASSETS", assetsWithCourse(dir, courseFile, settings.level).c_str(), 1);
        }
        if (settings.level == 0) {
            std::cerr << "hoyo-bot: give --level N or --course FILE\n";
            return 2;
        }
        hoyo::CourseBot bot(settings);
        auto result = bot.search();
        // A failed replay only warns, on stderr: the sequence is still printed, and the exit
        // status depends on `holed` alone.
        if (!result.verified)
            std::cerr << "hoyo-bot: the sequence found did not replay the same from the level's start\n";
        std::cout << "# level " << settings.level << ": " << (result.holed ? "holed" : "not holed") << " in "
                  << result.shots.size() << " shot(s), 3-star value " << bot.threeStarShots() << ", "
                  << result.evaluations << " evaluations\n";
        std::cout << hoyo::CourseBot::script(settings.level, result.shots);
        std::cout << "# shots: " << result.shots.size() << "\n";
        // remove_all deletes symbolic links without following them, so the real assets they point
        // to stay. Without a course file the asset folder was never made, and a missing path is
        // not an error here.
        std::filesystem::remove_all(dir);
        return result.holed ? 0 : 1;
    } catch (const std::exception& ex) {
        std::cerr << "hoyo-bot: " << ex.what() << "\n";
        std::filesystem::remove_all(dir);
        return 2;
    }
}

// hoyo-bot --level N: finds a shot sequence that holes the course and prints it as a
// script for `hoyo --headless --script`.
#include <unistd.h>

#include <filesystem>
#include <iostream>

#include <CLI/CLI.hpp>

#include "CourseBot.h"
#include "platform/engine/Log.h"

int main(int argc, char** argv) {
    CLI::App cli{"hoyo-bot: finds shot sequences for a course", "hoyo-bot"};
    hoyo::CourseBot::Settings settings;
    bool verbose = false;
    cli.add_option("--level", settings.level, "Level to solve (1 to 60)")->required()->check(CLI::Range(1, 60));
    cli.add_option("--max-shots", settings.maxShots, "Most shots to try (default: the level's 3-star value)");
    cli.add_option("--beam", settings.beam, "Sequences kept at each depth")->check(CLI::Range(1, 20));
    cli.add_flag("--verbose", verbose, "Show the game's log");
    CLI11_PARSE(cli, argc, argv);

    auto dir = std::filesystem::temp_directory_path() / ("hoyo-bot-" + std::to_string(getpid()));
    settings.dataDir = dir;
    settings.verbose = verbose;
    try {
        hoyo::CourseBot bot(settings);
        auto result = bot.search();
        std::cout << "# level " << settings.level << ": " << (result.holed ? "holed" : "not holed") << " in "
                  << result.shots.size() << " shot(s), 3-star value " << bot.threeStarShots() << ", "
                  << result.evaluations << " evaluations\n";
        std::cout << hoyo::CourseBot::script(settings.level, result.shots);
        std::cout << "# shots: " << result.shots.size() << "\n";
        std::filesystem::remove_all(dir);
        return result.holed ? 0 : 1;
    } catch (const std::exception& ex) {
        std::cerr << "hoyo-bot: " << ex.what() << "\n";
        std::filesystem::remove_all(dir);
        return 2;
    }
}

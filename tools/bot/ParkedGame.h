#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace hoyo {

// The search's side of a game process parked at one state of a level (a copy of the bot's
// process made by fork, so its state is exactly the one the shots led to): it takes
// commands through one named pipe and answers through another.
class ParkedGame {
public:
    // What a shot led to, as the game saw it.
    struct Report {
        int id = 0;          // the command's number, or -1 when the shot could not be played
        int holed = 0;
        int shots = 0;
        glm::vec3 ball{0.0f};
    };

    // Makes the two pipes of node `id` in `dir`; the game side opens them with serve().
    ParkedGame(const std::filesystem::path& dir, int id);
    ~ParkedGame();
    ParkedGame(const ParkedGame&) = delete;
    ParkedGame& operator=(const ParkedGame&) = delete;

    // Opens the pipes (waits for the game side) and reads the state it reached.
    std::optional<Report> connect();
    // Asks for a shot to be tried from this state in a throwaway copy.
    bool tryShot(int id, float dx, float dz);
    // Asks for a copy that plays the shot and parks as node `child` (see connect()).
    bool branch(int child, float dx, float dz);
    std::optional<Report> read();

    // The game side's two pipes, by node.
    static std::filesystem::path commandPipe(const std::filesystem::path& dir, int id);
    static std::filesystem::path reportPipe(const std::filesystem::path& dir, int id);

private:
    bool send(const std::string& line);

    std::filesystem::path dir_;
    int id_;
    int commands_ = -1, reports_ = -1;
};

}  // namespace hoyo

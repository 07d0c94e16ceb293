#pragma once

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hoyo {

class World;

// What a command can do to the running game between frames.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual World& world() = 0;
    virtual void runFrames(int frames) = 0;
    // Prints one line of command output to stdout.
    virtual void print(const std::string& line) = 0;
    virtual void quit(int exitCode) = 0;
    virtual double frameTime() const = 0;
};

// The headless command language. A script is parsed whole before anything runs; a bad line
// stops it with the line number. Modules add their commands to the same registry.
class Automation {
public:
    using Args = std::vector<std::string>;
    struct Command {
        std::string usage;  // "frames N"
        // Checks the arguments; returns an error text, empty when they are fine.
        std::function<std::string(const Args&)> check;
        std::function<void(ScriptHost&, const Args&)> run;
    };
    struct Line {
        int number = 0;
        std::string command;
        Args args;
    };

    void add(const std::string& name, Command command) { commands_[name] = std::move(command); }
    bool has(const std::string& name) const { return commands_.count(name) != 0; }
    const std::map<std::string, Command>& commands() const { return commands_; }

    // Null and an error ("line 3: ...") when the script is malformed.
    std::optional<std::vector<Line>> parse(const std::string& text, std::string& error) const;
    // Runs lines until the end or a quit; stops early when the host asks it to.
    void run(const std::vector<Line>& lines, ScriptHost& host, const bool& stop) const;

    // One argument of expect(): "int", "number", "word", or a last "word..." (one or more
    // words). Numbers and ints may carry bounds (intIn, numberIn); without, an int is
    // anything an int holds and a number any finite value that a float holds, so the
    // command's std::stoi / std::stof / std::stod cannot throw on it.
    struct Arg {
        Arg(const char* kind) : kind(kind) {}  // implicit, so expect({"int", "word"}) lists kinds
        std::string kind;
        double min = -std::numeric_limits<double>::infinity();
        double max = std::numeric_limits<double>::infinity();
    };
    static Arg intIn(int min, int max);
    static Arg numberIn(double min, double max);

    // Argument checks for Command::check. checkArg gives the problem with one argument
    // (numbered from 1 in the message), empty when it fits.
    static std::function<std::string(const Args&)> expect(std::vector<Arg> kinds);
    static std::string checkArg(const Arg& arg, const std::string& text, std::size_t index);
    // Whether std::stoi takes the whole text without throwing.
    static bool isInt(const std::string& s);
    // Whether std::stof takes the whole text without throwing and gives a finite value.
    static bool isNumber(const std::string& s);

    // Bounds of the engine's commands: a day of game time at most, so a slip of the
    // keyboard cannot keep a run going for years; clock times up to the end of year 9999.
    static constexpr int kMaxFrames = 24 * 60 * 60 * 60;
    static constexpr double kMaxSeconds = 24 * 60 * 60;
    static constexpr double kMaxClockSeconds = 253402300799.0;

private:
    static std::string outOfBounds(const Arg& arg, const std::string& text, std::size_t index);

    std::map<std::string, Command> commands_;
};

// The commands of the engine itself: frames, seconds, clock, key, scene, pref-set,
// pref-dump, quit.
void addEngineCommands(Automation& automation);

}  // namespace hoyo

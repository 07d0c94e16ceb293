#pragma once

#include <functional>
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

    // Argument checks for Command::check.
    static std::function<std::string(const Args&)> expect(std::vector<std::string> kinds);
    static bool isInt(const std::string& s);
    static bool isNumber(const std::string& s);

private:
    std::map<std::string, Command> commands_;
};

// The commands of the engine itself: frames, seconds, clock, key, scene, pref-set,
// pref-dump, quit.
void addEngineCommands(Automation& automation);

}  // namespace hoyo

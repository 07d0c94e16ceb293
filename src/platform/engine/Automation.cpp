/*
 * Turns script text into checked command lines and then runs them against a host. The registry
 * maps a command name to its usage, check and action. Parsing splits each line into words, looks
 * the name up and runs the check, and the first problem ends it with no lines returned. Running
 * happens in a second pass, and the engine's actions convert their arguments without handling
 * errors because the checks have already refused text that would make a conversion throw.
 */
#include "platform/engine/Automation.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <limits>
#include <sstream>

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"

namespace hoyo {

namespace {

// Whether a strto* conversion took every character. The text may hold a NUL byte, where
// the C functions stop as if the text ended, while std::stof then refuses it.
bool tookAll(const std::string& s, const char* end) { return !s.empty() && end == s.c_str() + s.size(); }

// The whole text as a long long; empty when it is no integer or does not fit.
std::optional<long long> wholeInt(const std::string& s) {
    char* end = nullptr;
    // The conversion sets errno only on failure, so a value left from an earlier call would look
    // like an overflow unless it is cleared first.
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (!tookAll(s, end) || errno != 0) return std::nullopt;
    return v;
}

// Shown in range errors: "0", "86400", "253402300799", "-1e+06".
std::string bound(double v) {
    // Twelve digits are just enough to show 253402300799 whole; the stream's default of six would
    // print 2.53402e+11.
    std::ostringstream out;
    out << std::setprecision(12) << v;
    return out.str();
}

}  // namespace

bool Automation::isInt(const std::string& s) {
    // Parsed in the wider type first, so 3000000000 is read correctly and then refused by the int
    // limits.
    std::optional<long long> v = wholeInt(s);
    return v && *v >= std::numeric_limits<int>::min() && *v <= std::numeric_limits<int>::max();
}

bool Automation::isNumber(const std::string& s) {
    // std::stof throws out_of_range whenever strtof reports ERANGE: on overflow, and on
    // underflow to a subnormal or zero (1e-40), so both are refused here.
    char* end = nullptr;
    errno = 0;
    float v = std::strtof(s.c_str(), &end);
    return tookAll(s, end) && errno == 0 && std::isfinite(v);
}

Automation::Arg Automation::intIn(int min, int max) {
    Arg arg("int");
    arg.min = min;
    arg.max = max;
    return arg;
}

Automation::Arg Automation::numberIn(double min, double max) {
    Arg arg("number");
    arg.min = min;
    arg.max = max;
    return arg;
}

// Why the text is no fit for the argument, or empty when it is.
std::string Automation::checkArg(const Arg& arg, const std::string& text, std::size_t index) {
    double value = 0.0;
    if (arg.kind == "int") {
        char* end = nullptr;
        errno = 0;
        long long v = std::strtoll(text.c_str(), &end, 10);
        // Tested before the range, so "12x" is reported as no integer while 99999999999999999999,
        // all digits but too long, is reported as out of range.
        if (!tookAll(text, end)) return str("argument ", index, " must be an integer: ", text);
        if (errno == ERANGE || !isInt(text)) return str("argument ", index, " is beyond the range of an integer: ", text);
        value = static_cast<double>(v);
    } else if (arg.kind == "number") {
        char* end = nullptr;
        errno = 0;
        value = std::strtod(text.c_str(), &end);
        // Tells a number too large for a double, such as 1e999, from a typed "inf". The first goes
        // on to the bounds test, so with a maximum of 86400 the message names the allowed range;
        // the second is refused as not finite.
        bool overflow = errno == ERANGE && std::isinf(value);
        if (!tookAll(text, end) || (!std::isfinite(value) && !overflow))
            return str("argument ", index, " must be a finite number: ", text);
        // Comes before the float test so that a bounded argument like 1e300 gets the message with
        // its limits. Without bounds, 1e39 passes here and is refused by the next line.
        if (value < arg.min || value > arg.max) return outOfBounds(arg, text, index);
        if (!isNumber(text)) return str("argument ", index, " is too large or too close to 0 for a float: ", text);
    } else {
        // Words of either kind are accepted as they stand.
        return {};
    }
    if (value < arg.min || value > arg.max) return outOfBounds(arg, text, index);
    return {};
}

std::string Automation::outOfBounds(const Arg& arg, const std::string& text, std::size_t index) {
    return str("argument ", index, " must be from ", bound(arg.min), " to ", bound(arg.max), ": ", text);
}

std::function<std::string(const Automation::Args&)> Automation::expect(std::vector<Arg> kinds) {
    // The list is captured by value because the returned check outlives this call.
    return [kinds](const Args& args) -> std::string {
        bool rest = !kinds.empty() && kinds.back().kind == "word...";
        std::size_t fixed = rest ? kinds.size() - 1 : kinds.size();
        // A trailing "word..." needs at least one word: with that kind alone, fixed is 0 and one
        // argument or more passes. For "word", "int" the count must be exactly 2.
        if (rest ? args.size() < kinds.size() : args.size() != fixed)
            return str("expects ", kinds.size(), rest ? " or more" : "", " argument(s), got ", args.size());
        for (std::size_t i = 0; i < fixed; ++i)
            if (std::string problem = checkArg(kinds[i], args[i], i + 1); !problem.empty()) return problem;
        return {};
    };
}

std::optional<std::vector<Automation::Line>> Automation::parse(const std::string& text, std::string& error) const {
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // A hash starts a comment even inside a word, so "scene A#1" loads A.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        Line line{number, {}, {}};
        // Blank and comment-only lines give no command but were already counted, so error messages
        // keep the script's own line numbers.
        if (!(words >> line.command)) continue;
        for (std::string w; words >> w;) line.args.push_back(w);
        auto it = commands_.find(line.command);
        if (it == commands_.end()) {
            error = str("line ", number, ": unknown command \"", line.command, "\"");
            return std::nullopt;
        }
        // A command registered without a check takes any arguments.
        if (it->second.check) {
            std::string problem = it->second.check(line.args);
            if (!problem.empty()) {
                error = str("line ", number, ": ", line.command, " ", problem, " (usage: ", it->second.usage, ")");
                return std::nullopt;
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

void Automation::run(const std::vector<Line>& lines, ScriptHost& host, const bool& stop) const {
    for (const Line& line : lines) {
        // The flag is a reference read again before each line, so a change made while one command
        // runs prevents the next.
        if (stop) return;
        // Throws std::out_of_range for an unregistered name, so the lines must come from a parse
        // against this same registry.
        commands_.at(line.command).run(host, line.args);
    }
}

void addEngineCommands(Automation& a) {
    a.add("frames", {"frames N", Automation::expect({Automation::intIn(0, Automation::kMaxFrames)}), [](ScriptHost& h, const Automation::Args& args) {
                         h.runFrames(std::max(0, std::stoi(args[0])));
                     }});
    a.add("seconds", {"seconds S", Automation::expect({Automation::numberIn(0.0, Automation::kMaxSeconds)}), [](ScriptHost& h, const Automation::Args& args) {
                          double s = std::stod(args[0]);
                          World& w = h.world();
                          if (w.time().timeScale() <= 0.0f) {
                              Log::warning("seconds: the time scale is 0, so game time stands still; running the "
                                           "frames of that much real time instead");
                              // The small subtraction absorbs rounding in the division: a quotient
                              // of 3.0000000001 gives 3 frames, not 4.
                              h.runFrames(static_cast<int>(std::ceil(s / h.frameTime() - 1e-9)));
                              return;
                          }
                          // Has the same tolerance: from time 10, one second ends at 10.999999999,
                          // so a sum that lands a hair below 11 costs no extra frame.
                          double end = w.time().time() + s - 1e-9;
                          while (w.time().time() < end && w.time().timeScale() > 0.0f) h.runFrames(1);
                      }});
    a.add("clock", {"clock SET T | clock +S",
                    [](const Automation::Args& args) -> std::string {
                        Automation::Arg seconds = Automation::numberIn(0.0, Automation::kMaxClockSeconds);
                        if (args.size() == 2 && args[0] == "SET") return Automation::checkArg(seconds, args[1], 2);
                        // The length test refuses a lone "+". The rest must lie within the bounds,
                        // so "+-5" fails as below 0. Position 1 is reported because sign and
                        // number share one word.
                        if (args.size() == 1 && args[0].size() > 1 && args[0][0] == '+')
                            return Automation::checkArg(seconds, args[0].substr(1), 1);
                        return "expects SET T or +S";
                    },
                    [](ScriptHost& h, const Automation::Args& args) {
                        if (args[0] == "SET")
                            h.world().clock().set(static_cast<std::int64_t>(std::stod(args[1])));
                        else
                            h.world().clock().advance(std::stod(args[0].substr(1)));
                    }});
    a.add("key", {"key back", Automation::expect({"word"}), [](ScriptHost& h, const Automation::Args& args) {
                      Input* input = h.world().service<Input>();
                      if (!input) {
                          Log::error("key: no input backend");
                          return;
                      }
                      input->pressKey(args[0]);
                      // One frame runs between press and release, so game code gets a frame in
                      // which the key is down.
                      h.runFrames(1);
                      input->releaseKey(args[0]);
                  }});
    a.add("scene", {"scene NAME", Automation::expect({"word"}),
                    [](ScriptHost& h, const Automation::Args& args) { h.world().loadSceneNow(args[0]); }});
    a.add("pref-set", {"pref-set KEY V", Automation::expect({"word", "int"}),
                       [](ScriptHost& h, const Automation::Args& args) {
                           h.world().prefs().setInt(args[0], std::stoi(args[1]));
                       }});
    a.add("pref-dump", {"pref-dump", Automation::expect({}), [](ScriptHost& h, const Automation::Args&) {
                            for (auto& [key, value] : h.world().prefs().all()) h.print(str(key, "=", value));
                        }});
    a.add("active", {"active NAME[/CHILD...]", Automation::expect({"word..."}), [](ScriptHost& h, const Automation::Args& args) {
                         // Names may hold spaces ("Level (3)"), so the words are joined again.
                         std::string path;
                         for (const auto& w : args) path += (path.empty() ? "" : " ") + w;
                         // Only the first slash splits: "Menu/Panel/Ok" searches the tree for
                         // "Menu" and hands "Panel/Ok" to that object's find.
                         auto slash = path.find('/');
                         std::string name = path.substr(0, slash);
                         GameObject* found = nullptr;
                         std::function<void(GameObject&)> search = [&](GameObject& o) {
                             if (found) return;
                             if (o.name() == name) {
                                 // When the child path is not found the result stays null and the
                                 // search goes on, so another object of the same name can still
                                 // match.
                                 found = slash == std::string::npos ? &o : o.find(path.substr(slash + 1));
                                 if (found) return;
                             }
                             for (GameObject* c : o.children()) search(*c);
                         };
                         for (GameObject* root : h.world().roots()) search(*root);
                         h.print(path + (found ? (found->activeInHierarchy() ? " active" : " inactive") : " missing"));
                     }});
    a.add("quit", {"quit", Automation::expect({}), [](ScriptHost& h, const Automation::Args&) { h.quit(0); }});
}

}  // namespace hoyo

#include "platform/engine/Automation.h"

#include <cmath>
#include <functional>
#include <cstdlib>
#include <sstream>

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"

namespace hoyo {

bool Automation::isInt(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    return *end == '\0' && errno == 0 && v >= INT32_MIN && v <= INT32_MAX;
}

bool Automation::isNumber(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    return *end == '\0' && std::isfinite(v);
}

// kinds: "int", "number", "word"; a trailing "word..." takes any number (at least one).
std::function<std::string(const Automation::Args&)> Automation::expect(std::vector<std::string> kinds) {
    return [kinds](const Args& args) -> std::string {
        bool rest = !kinds.empty() && kinds.back() == "word...";
        std::size_t fixed = rest ? kinds.size() - 1 : kinds.size();
        if (rest ? args.size() < kinds.size() : args.size() != fixed)
            return str("expects ", kinds.size(), rest ? " or more" : "", " argument(s), got ", args.size());
        for (std::size_t i = 0; i < fixed; ++i) {
            if (kinds[i] == "int" && !isInt(args[i])) return str("argument ", i + 1, " must be an integer: ", args[i]);
            if (kinds[i] == "number" && !isNumber(args[i]))
                return str("argument ", i + 1, " must be a number: ", args[i]);
        }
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
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        Line line{number, {}, {}};
        if (!(words >> line.command)) continue;
        for (std::string w; words >> w;) line.args.push_back(w);
        auto it = commands_.find(line.command);
        if (it == commands_.end()) {
            error = str("line ", number, ": unknown command \"", line.command, "\"");
            return std::nullopt;
        }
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
        if (stop) return;
        commands_.at(line.command).run(host, line.args);
    }
}

void addEngineCommands(Automation& a) {
    a.add("frames", {"frames N", Automation::expect({"int"}), [](ScriptHost& h, const Automation::Args& args) {
                         h.runFrames(std::max(0, std::stoi(args[0])));
                     }});
    a.add("seconds", {"seconds S", Automation::expect({"number"}), [](ScriptHost& h, const Automation::Args& args) {
                          double s = std::stod(args[0]);
                          World& w = h.world();
                          if (w.time().timeScale() <= 0.0f) {
                              Log::warning("seconds: the time scale is 0, so game time stands still; running the "
                                           "frames of that much real time instead");
                              h.runFrames(static_cast<int>(std::ceil(s / h.frameTime() - 1e-9)));
                              return;
                          }
                          double end = w.time().time() + s - 1e-9;
                          while (w.time().time() < end && w.time().timeScale() > 0.0f) h.runFrames(1);
                      }});
    a.add("clock", {"clock SET T | clock +S",
                    [](const Automation::Args& args) -> std::string {
                        if (args.size() == 2 && args[0] == "SET" && Automation::isNumber(args[1])) return {};
                        if (args.size() == 1 && args[0].size() > 1 && args[0][0] == '+' &&
                            Automation::isNumber(args[0].substr(1)))
                            return {};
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
                         auto slash = path.find('/');
                         std::string name = path.substr(0, slash);
                         GameObject* found = nullptr;
                         std::function<void(GameObject&)> search = [&](GameObject& o) {
                             if (found) return;
                             if (o.name() == name) {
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

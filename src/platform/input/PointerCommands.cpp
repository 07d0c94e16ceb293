/*
 * Registers the pointer's script commands with Automation. Each command but click is built by
 * pointerCommand(), which finds the world's ScriptedInput, lets the action write to it and then
 * runs one frame. An action reports failure as a non-empty string, which fail() logs before it
 * asks the host to quit. click() searches the object tree by name instead and calls the button
 * directly, with no pointer position involved.
 */
#include "platform/input/PointerCommands.h"

#include <string>
#include <vector>

#include "platform/engine/Automation.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"

namespace hoyo {
namespace {

using Args = Automation::Args;

// Callers return right after this, so a failed command does not go on to run its frame.
void fail(ScriptHost& host, const std::string& message) {
    Log::error(message);
    host.quit(1);
}

// std::stof throws on text that is not a number, so the commands using this declare two pixel()
// arguments to be checked first.
glm::vec2 point(const Args& args) { return {std::stof(args[0]), std::stof(args[1])}; }

// Points far off the screen are fine, but bounded, so pointer deltas and rays stay finite;
// a turn of the wheel by more than this many notches means nothing more.
constexpr double kMaxPixels = 1e6;
constexpr double kMaxNotches = 1000.0;
Automation::Arg pixel() { return Automation::numberIn(-kMaxPixels, kMaxPixels); }

// Runs the action on the host's scripted input, then one frame.
template <class Action>
Automation::Command pointerCommand(std::string usage, std::vector<Automation::Arg> kinds, Action action) {
    // The command's name for error messages is the first word of its usage: "press X Y" gives
    // "press". Without a space, as in "release", find() gives npos and the whole text is taken.
    std::string name = usage.substr(0, usage.find(' '));
    return {usage, Automation::expect(std::move(kinds)), [name, action](ScriptHost& host, const Args& args) {
                auto* scripted = host.world().service<ScriptedInput>();
                if (!scripted) return fail(host, name + ": this run has no scripted input");
                if (std::string problem = action(*scripted, args); !problem.empty())
                    return fail(host, name + ": " + problem);
                // The frame comes after the action so that the game processes this input before
                // the next command changes it.
                host.runFrames(1);
            }};
}

// Depth first, a parent before its children. Inactive objects are collected too, which lets
// click() say why a button does not work.
void collectNamed(GameObject& object, const std::string& name, std::vector<GameObject*>& out) {
    if (object.name() == name) out.push_back(&object);
    for (GameObject* child : object.children()) collectNamed(*child, name, out);
}

// Why the button cannot be clicked, or empty when it can.
std::string unclickable(const ui::Button& button) {
    if (!button.gameObject().activeInHierarchy()) return "is not active";
    if (!button.enabled()) return "has its button disabled";
    if (!button.interactable) return "is not interactable";
    return {};
}

// A name may hold spaces ("Level (11)"): the words are joined again with one space.
std::string joined(const Args& args) {
    std::string name;
    for (const std::string& word : args) name += (name.empty() ? "" : " ") + word;
    return name;
}

// Several objects may share a name. The first one whose button is clickable gets the click, so a
// hidden namesake earlier in the tree does not block it. If none is clickable, the error gives the
// reason for the first button found; objects without a button are passed over.
void click(ScriptHost& host, const Args& args) {
    const std::string name = joined(args);
    std::vector<GameObject*> named;
    for (GameObject* root : host.world().roots()) collectNamed(*root, name, named);
    if (named.empty()) return fail(host, "click: there is no object named \"" + name + "\"");
    ui::Button* firstButton = nullptr;
    for (GameObject* object : named) {
        auto* button = object->getComponent<ui::Button>();
        if (!button) continue;
        if (!firstButton) firstButton = button;
        if (button->clickable()) {
            button->click();
            host.runFrames(1);
            return;
        }
    }
    if (!firstButton) return fail(host, "click: the object \"" + name + "\" has no button");
    fail(host, "click: the button \"" + name + "\" " + unclickable(*firstButton));
}

}  // namespace

// The touch actions turn a false from ScriptedInput into a message, which stops the script; press,
// move, release and scroll have no failure of their own and return an empty string.
void PointerCommands::add(Automation& a) {
    a.add("press", pointerCommand("press X Y", {pixel(), pixel()}, [](ScriptedInput& s, const Args& args) {
              s.press(point(args));
              return std::string();
          }));
    a.add("move", pointerCommand("move X Y", {pixel(), pixel()}, [](ScriptedInput& s, const Args& args) {
              s.move(point(args));
              return std::string();
          }));
    a.add("release", pointerCommand("release", {}, [](ScriptedInput& s, const Args&) {
              s.release();
              return std::string();
          }));
    a.add("touch-begin", pointerCommand("touch-begin X Y", {pixel(), pixel()}, [](ScriptedInput& s, const Args& args) {
              return s.touchBegin(point(args)) ? std::string() : std::string("the finger is already down");
          }));
    a.add("touch-move", pointerCommand("touch-move X Y", {pixel(), pixel()}, [](ScriptedInput& s, const Args& args) {
              return s.touchMove(point(args)) ? std::string() : std::string("no finger is down (touch-begin first)");
          }));
    a.add("touch-end", pointerCommand("touch-end", {}, [](ScriptedInput& s, const Args&) {
              return s.touchEnd() ? std::string() : std::string("no finger is down (touch-begin first)");
          }));
    a.add("scroll", pointerCommand("scroll D", {Automation::numberIn(-kMaxNotches, kMaxNotches)},
                                   [](ScriptedInput& s, const Args& args) {
                                       s.scroll(std::stof(args[0]));
                                       return std::string();
                                   }));
    // The name is checked only for being present here; whether such an object exists is known when
    // the command runs.
    a.add("click", {"click NAME", [](const Args& args) { return args.empty() ? std::string("expects a name") : std::string(); },
                    click});
}

}  // namespace hoyo

// Scripts on arbitrary bytes through the check with every command the game registers.
// Parse only, never run: the check must take or refuse any text without throwing, and what
// it takes must be what the commands can convert.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ads/AdCommands.h"
#include "app/GameCommands.h"
#include "platform/engine/Automation.h"
#include "platform/input/PointerCommands.h"
#include "shell/dialogs/DialogCommands.h"

namespace {

hoyo::Automation* registry() {
    auto* a = new hoyo::Automation;
    hoyo::addEngineCommands(*a);
    hoyo::PointerCommands::add(*a);
    hoyo::addGameCommands(*a);
    hoyo::addAdCommands(*a);
    hoyo::addDialogCommands(*a);
    // The app's own two, registered by App with these same checks; they are never run here.
    a->add("wait-net", {"wait-net", hoyo::Automation::expect({}), {}});
    a->add("screenshot", {"screenshot FILE", hoyo::Automation::expect({"word"}), {}});
    return a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const hoyo::Automation* automation = registry();
    std::string error;
    auto lines = automation->parse(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!lines) {
        if (error.rfind("line ", 0) != 0) __builtin_trap();  // every refusal names its line
        return 0;
    }
    for (const hoyo::Automation::Line& line : *lines) {
        if (!automation->has(line.command)) __builtin_trap();
        // An accepted number converts as the command converts it.
        for (const std::string& arg : line.args) {
            if (hoyo::Automation::isNumber(arg)) (void)std::stof(arg), (void)std::stod(arg);
            if (hoyo::Automation::isInt(arg)) (void)std::stoi(arg);
        }
    }
    return 0;
}

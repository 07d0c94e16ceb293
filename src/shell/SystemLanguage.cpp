/*
 * Turns the device bridge's language name into a number or a Spanish check. Both go through
 * name(), so a missing or throwing bridge counts as "Unknown" for each.
 */
#include "shell/SystemLanguage.h"

#include <algorithm>
#include <exception>

#include "platform/device/DeviceBridge.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace hoyo {

std::string SystemLanguage::name(const World& world) {
    const DeviceBridge* device = world.service<DeviceBridge>();
    if (!device) return "Unknown";
    try {
        return device->systemLanguage();
    } catch (const std::exception& ex) {
        Log::warning(str("SystemLanguage: the system language cannot be read (", ex.what(), "); using English"));
        return "Unknown";
    }
}

int SystemLanguage::number(const World& world) {
    const auto& names = DeviceBridge::systemLanguageNames();
    auto it = std::find(names.begin(), names.end(), name(world));
    // The number is the name's position in the bridge's list, so the order of that list matters.
    return it == names.end() ? kUnknown : static_cast<int>(it - names.begin());
}

bool SystemLanguage::isSpanish(const World& world) { return name(world) == "Spanish"; }

}  // namespace hoyo

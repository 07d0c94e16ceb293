#pragma once

#include <string>

namespace hoyo {

class World;

// The device's system language as the engine's enumeration gives it, read from the world's
// DeviceBridge service (--system-language, else the locale's language).
class SystemLanguage {
public:
    static constexpr int kUnknown = 42;

    // The enumeration name ("Spanish", "English"); "Unknown" without a bridge or when the
    // bridge fails, so a broken bridge gives the English texts.
    static std::string name(const World& world);
    // The enumeration number: 34 for Spanish, 10 for English, 42 for Unknown.
    static int number(const World& world);
    static bool isSpanish(const World& world);
};

}  // namespace hoyo

#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/i18n/Catalogue.h"

namespace hoyo {

class World;

// The player's texts in the device's language. Every text the game shows goes through
// `tr(world, msgid)`, the msgid being the English text: a Spanish system language
// (DeviceBridge's systemLanguage, set by --system-language or the locale) gets the Spanish
// catalogue, every other one the English catalogue. The catalogues are the .mo files that the build makes from po/*.po,
// read once per run and kept for the whole process.
class Translations {
public:
    // The catalogue's language for a system-language name: "es" for "Spanish", else "en".
    static std::string languageFor(std::string_view systemLanguage);
    // The language of the world's device; "en" without a DeviceBridge or when it fails.
    static std::string languageOf(const World& world);

    // The folder of the compiled catalogues, <folder>/<language>.mo; by default the build's.
    static std::filesystem::path folder();
    // Another folder (tests); the catalogues read so far are forgotten.
    static void setFolder(std::filesystem::path folder);
    // The catalogue of `language`, read on first use; an unusable file is reported once
    // and gives an empty catalogue, so the texts stay their English msgids.
    static const Catalogue& catalogue(const std::string& language);

    static std::string text(const World& world, std::string_view msgid);
    // The translation with "{0}", "{1}"... replaced by `args`, so a translation may put
    // the numbers where its language wants them.
    static std::string text(const World& world, std::string_view msgid, std::initializer_list<std::string> args);
};

inline std::string tr(const World& world, std::string_view msgid) { return Translations::text(world, msgid); }
inline std::string tr(const World& world, std::string_view msgid, std::initializer_list<std::string> args) {
    return Translations::text(world, msgid, args);
}

}  // namespace hoyo

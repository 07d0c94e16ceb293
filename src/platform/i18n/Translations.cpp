/*
 * Finds a message in the catalogue of the device's language and fills in its numbered marks.
 * text() takes the language code from languageOf(), the catalogue from catalogue() and the message
 * from translate(). The folder, the catalogues read so far and the log-once flag are one
 * process-wide state behind a single mutex.
 */
#include "platform/i18n/Translations.h"

#include <exception>
#include <map>
#include <memory>
#include <mutex>

#include "platform/device/DeviceBridge.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace hoyo {
namespace {

struct Loaded {
    std::mutex mutex;
    std::filesystem::path folder = HOYO_LOCALE_DIR;
    // Kept by pointer so that a reference handed out stays valid while others are read.
    std::map<std::string, std::unique_ptr<Catalogue>, std::less<>> catalogues;
    bool bridgeFailureLogged = false;
};

Loaded& loaded() {
    static Loaded l;
    return l;
}

}  // namespace

std::string Translations::languageFor(std::string_view systemLanguage) {
    return systemLanguage == "Spanish" ? "es" : "en";
}

std::string Translations::languageOf(const World& world) {
    const DeviceBridge* device = world.service<DeviceBridge>();
    if (!device) return "en";
    try {
        return languageFor(device->systemLanguage());
    } catch (const std::exception& ex) {
        Loaded& l = loaded();
        std::lock_guard lock(l.mutex);
        if (!l.bridgeFailureLogged)
            Log::warning(str("Translations: the system language cannot be read (", ex.what(), "); showing English"));
        // Nothing clears this flag, so a bridge that keeps failing is logged once per run, not
        // once per text.
        l.bridgeFailureLogged = true;
        return "en";
    }
}

std::filesystem::path Translations::folder() {
    Loaded& l = loaded();
    std::lock_guard lock(l.mutex);
    return l.folder;
}

void Translations::setFolder(std::filesystem::path folder) {
    Loaded& l = loaded();
    std::lock_guard lock(l.mutex);
    l.folder = std::move(folder);
    // The kept catalogues came from the old folder. Clearing destroys them, so a reference from
    // catalogue() must not be used after this call.
    l.catalogues.clear();
}

const Catalogue& Translations::catalogue(const std::string& language) {
    Loaded& l = loaded();
    std::lock_guard lock(l.mutex);
    auto it = l.catalogues.find(language);
    // The file is read with the mutex held, so two threads asking for one language read it once.
    // An empty result is kept too.
    if (it == l.catalogues.end())
        it = l.catalogues
                 .emplace(language, std::make_unique<Catalogue>(Catalogue::read(l.folder / (language + ".mo"))))
                 .first;
    return *it->second;
}

std::string Translations::text(const World& world, std::string_view msgid) {
    return std::string(catalogue(languageOf(world)).translate(msgid));
}

std::string Translations::text(const World& world, std::string_view msgid, std::initializer_list<std::string> args) {
    std::string out = text(world, msgid);
    std::size_t index = 0;
    for (const std::string& arg : args) {
        const std::string mark = "{" + std::to_string(index++) + "}";
        // The search goes on behind the inserted text, so an argument holding its own mark cannot
        // loop forever: "{0} of {0}" with "3" gives "3 of 3".
        for (std::size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + arg.size()))
            out.replace(at, mark.size(), arg);
    }
    return out;
}

}  // namespace hoyo

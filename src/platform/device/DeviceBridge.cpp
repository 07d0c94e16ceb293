/*
 * Answers questions about the device from a locale and a system language settled in the
 * constructor, plus an id kept in the data folder. The locale comes from the settings or else the
 * environment, and ICU splits it into country, language and display name on each call. The nine
 * calls named in kCalls pass failIfAsked first, so a message registered with failCall makes that
 * call throw instead of answering. The Java objects handed out carry a class name and share one
 * counter of how many are alive.
 */
#include "platform/device/DeviceBridge.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <unordered_map>

#include "platform/engine/Log.h"
#include "platform/engine/RegularFile.h"

namespace hoyo {
namespace {

// The names failCall accepts; each must be spelt as in the failIfAsked of its method, or a failure
// asked for under it would not come.
const char* const kCalls[] = {"country",        "language",       "displayLanguage", "androidId",    "systemLanguage",
                              "productName",    "currentActivity", "contentResolver", "defaultLocale"};
constexpr std::size_t kDeviceIdLength = 16;

// A language of two or three letters, then region, script or variant parts:
// "es", "es_ES", "zh_Hant_TW", "es-419".
bool isLocaleName(const std::string& name) {
    // "es_ES" gives the parts "es" and "ES" and passes; "english" fails on the length of its first
    // part, and "es_" on an empty last one, where begin equals the size, which substr accepts.
    std::size_t begin = 0;
    for (int index = 0;; ++index) {
        std::size_t end = name.find_first_of("_-", begin);
        std::string_view part = std::string_view(name).substr(begin, end == std::string::npos ? end : end - begin);
        auto letters = [](unsigned char c) { return std::isalpha(c); };
        auto alnum = [](unsigned char c) { return std::isalnum(c); };
        bool fine = index == 0 ? part.size() >= 2 && part.size() <= 3 && std::all_of(part.begin(), part.end(), letters)
                               : !part.empty() && part.size() <= 8 && std::all_of(part.begin(), part.end(), alnum);
        if (!fine) return false;
        if (end == std::string::npos) return true;
        begin = end + 1;
    }
}

icu::Locale icuLocale(const std::string& name) { return icu::Locale(name.c_str()); }

bool isDeviceId(const std::string& id) {
    return id.size() == kDeviceIdLength &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isxdigit(c) && !std::isupper(c); });
}

std::string makeDeviceId() {
    std::random_device random;
    std::uint64_t bits = (static_cast<std::uint64_t>(random()) << 32) ^ random();
    char text[kDeviceIdLength + 1];
    // Padding with zeros keeps the length isDeviceId asks for: the value 255 becomes
    // 00000000000000ff. The buffer's extra place is for the terminating zero.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
    return text;
}

std::string chineseOf(const icu::Locale& loc) {
    std::string script = loc.getScript();
    std::string region = loc.getCountry();
    // This test runs first, so zh_Hans_TW is ChineseSimplified though its region is TW; plain zh,
    // with neither script nor region, stays Chinese.
    if (script == "Hans" || region == "CN" || region == "SG") return "ChineseSimplified";
    if (script == "Hant" || region == "TW" || region == "HK" || region == "MO") return "ChineseTraditional";
    return "Chinese";
}

}  // namespace

// The constructor accepts a configured name only from this list, and systemLanguageOf's results
// are all in it; a language added there needs its name here too.
const std::vector<std::string>& DeviceBridge::systemLanguageNames() {
    static const std::vector<std::string> names = {
        "Afrikaans", "Arabic",     "Basque",    "Belarusian", "Bulgarian",     "Catalan",           "Chinese",
        "Czech",     "Danish",     "Dutch",     "English",    "Estonian",      "Faroese",           "Finnish",
        "French",    "German",     "Greek",     "Hebrew",     "Hungarian",     "Icelandic",         "Indonesian",
        "Italian",   "Japanese",   "Korean",    "Latvian",    "Lithuanian",    "Norwegian",         "Polish",
        "Portuguese", "Romanian",  "Russian",   "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
        "Swedish",   "Thai",       "Turkish",   "Ukrainian",  "Vietnamese",    "ChineseSimplified", "ChineseTraditional",
        "Unknown"};
    return names;
}

std::string DeviceBridge::systemLanguageOf(const std::string& locale) {
    // Older and newer codes stand side by side, so "iw" and "he" give the same name whichever ICU
    // returns; "no", "nb" and "nn" share one as well.
    static const std::unordered_map<std::string, std::string> byCode = {
        {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
        {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},      {"en", "English"},
        {"et", "Estonian"},  {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
        {"el", "Greek"},     {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
        {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},
        {"lv", "Latvian"},   {"lt", "Lithuanian"}, {"no", "Norwegian"},  {"nb", "Norwegian"},  {"nn", "Norwegian"},
        {"pl", "Polish"},    {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},    {"sh", "SerboCroatian"},
        {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},
        {"sl", "Slovenian"}, {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
        {"uk", "Ukrainian"}, {"vi", "Vietnamese"}};
    icu::Locale loc = icuLocale(locale);
    std::string code = loc.getLanguage();
    // Chinese is not in the table because its name depends on script and region.
    if (code == "zh") return chineseOf(loc);
    auto it = byCode.find(code);
    return it == byCode.end() ? "Unknown" : it->second;
}

std::string DeviceBridge::stripLocale(std::string_view raw) {
    // "es_ES.UTF-8@euro" becomes "es_ES"; without either mark find_first_of gives npos and the
    // whole text is kept.
    return std::string(raw.substr(0, raw.find_first_of(".@")));
}

DeviceBridge::Environment DeviceBridge::processEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

std::string DeviceBridge::resolveLocale(const std::string& override, const Environment& environment) {
    if (!override.empty()) {
        std::string name = stripLocale(override);
        if (!isLocaleName(name))
            throw std::invalid_argument(str("the locale \"", override, "\" is not a locale name like es_ES or pt_BR"));
        return name;
    }
    // The first variable that is not empty decides, even when it names no language: LC_ALL=C with
    // LANG=es_ES gives en_US.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::optional<std::string> value = environment(variable);
        if (!value || value->empty()) continue;
        std::string name = stripLocale(*value);
        if (name.empty() || name == "C" || name == "POSIX") return "en_US";
        if (isLocaleName(name)) return name;
        Log::warning(str(variable, "=", *value, " is not a locale name; using en_US"));
        return "en_US";
    }
    return "en_US";
}

DeviceBridge::DeviceBridge() : DeviceBridge(Settings{}) {}

DeviceBridge::DeviceBridge(Settings settings) : DeviceBridge(std::move(settings), processEnvironment()) {}

DeviceBridge::DeviceBridge(Settings settings, const Environment& environment)
    : dataFolder_(std::move(settings.dataFolder)), locale_(resolveLocale(settings.locale, environment)) {
    const auto& names = systemLanguageNames();
    if (!settings.systemLanguage.empty() &&
        std::find(names.begin(), names.end(), settings.systemLanguage) == names.end())
        throw std::invalid_argument(str("the system language \"", settings.systemLanguage,
                                        "\" is not one of the engine's names, such as Spanish or English"));
    // A configured name need not agree with the locale: es_ES with "English" makes language() "es"
    // and systemLanguage() "English".
    systemLanguage_ = settings.systemLanguage.empty() ? systemLanguageOf(locale_) : settings.systemLanguage;
}

void DeviceBridge::failCall(const std::string& call, const std::string& message) {
    if (std::find(std::begin(kCalls), std::end(kCalls), call) == std::end(kCalls))
        throw std::invalid_argument(str("the device bridge has no call named \"", call, "\""));
    failures_[call] = message;
}

void DeviceBridge::failIfAsked(const char* call) const {
    if (auto it = failures_.find(call); it != failures_.end()) throw std::runtime_error(it->second);
}

std::string DeviceBridge::country() const {
    failIfAsked("country");
    // The string copies ICU's characters before the temporary locale that owns them is gone. A
    // locale without a region, such as "es", gives an empty country.
    return icuLocale(locale_).getCountry();
}

std::string DeviceBridge::language() const {
    failIfAsked("language");
    return icuLocale(locale_).getLanguage();
}

std::string DeviceBridge::displayLanguage() const {
    failIfAsked("displayLanguage");
    icu::Locale loc = icuLocale(locale_);
    icu::UnicodeString name;
    // The name is asked for in the locale's own language, so es_ES gives "español"; ICU returns
    // UTF-16, hence the conversion.
    loc.getDisplayLanguage(loc, name);
    std::string text;
    name.toUTF8String(text);
    return text;
}

std::string DeviceBridge::systemLanguage() const {
    failIfAsked("systemLanguage");
    return systemLanguage_;
}

std::string DeviceBridge::productName() const {
    failIfAsked("productName");
    return productName_;
}

DeviceBridge::JavaObject::JavaObject(std::shared_ptr<int> live, std::string className)
    : live_(std::move(live)), className_(std::move(className)) {
    // The counter is shared, so an object may outlive the bridge and still count itself out.
    ++*live_;
}

// The count stays as it is: the moved-from object loses its pointer and its destructor skips the
// decrement, so an object moved once is still counted out once.
DeviceBridge::JavaObject::JavaObject(JavaObject&& other) noexcept
    : live_(std::move(other.live_)), className_(std::move(other.className_)) {}

DeviceBridge::JavaObject::~JavaObject() {
    if (live_) --*live_;
}

DeviceBridge::JavaObject DeviceBridge::currentActivity() const {
    failIfAsked("currentActivity");
    return JavaObject(liveJavaObjects_, "android.app.Activity");
}

DeviceBridge::JavaObject DeviceBridge::contentResolver(const JavaObject& activity) const {
    failIfAsked("contentResolver");
    if (activity.className() != "android.app.Activity")
        throw std::invalid_argument(str("a ", activity.className(), " has no content resolver"));
    return JavaObject(liveJavaObjects_, "android.content.ContentResolver");
}

DeviceBridge::JavaObject DeviceBridge::defaultLocale() const {
    failIfAsked("defaultLocale");
    return JavaObject(liveJavaObjects_, "java.util.Locale");
}

std::string DeviceBridge::androidId() {
    failIfAsked("androidId");
    // Kept only once it succeeds: if reading or writing throws, the next call tries again. A
    // failure asked for with failCall applies even when the id is already known.
    if (!androidId_) androidId_ = readOrMakeDeviceId();
    return *androidId_;
}

std::string DeviceBridge::readOrMakeDeviceId() const {
    // An empty folder would make the paths below relative to the working directory.
    if (dataFolder_.empty()) throw std::runtime_error("there is no data folder to keep the device id in");
    std::filesystem::path file = dataFolder_ / "device-id";
    std::string id;
    // Only a small regular file can hold an id; a pipe or a device in its place is replaced.
    std::string unreadable;
    if (std::optional<std::string> text = readRegularFile(file, 4096, unreadable)) {
        std::istringstream in(*text);
        // Takes the first word, so the line end written below does not count.
        if (in >> id && isDeviceId(id)) return id;
    }
    if (std::filesystem::exists(file)) Log::warning(str(file.string(), " does not hold a device id; making a new one"));
    id = makeDeviceId();
    // Written beside and renamed into place, so a crash never leaves half an id.
    std::filesystem::path temporary = dataFolder_ / "device-id.tmp";
    std::error_code ec;
    // An error here is not looked at, since a missing folder makes opening the temporary file
    // fail, which throws below.
    std::filesystem::create_directories(dataFolder_, ec);
    {
        // The block closes the stream before the rename; the flush is checked as well, since a
        // full disk may show only then.
        std::ofstream out(temporary, std::ios::trunc);
        if (!(out << id << '\n') || !out.flush())
            throw std::runtime_error(str("the device id cannot be written to ", temporary.string()));
    }
    // Replaces an old file; both names are in one folder, so the rename stays within one file
    // system.
    std::filesystem::rename(temporary, file, ec);
    if (ec) throw std::runtime_error(str("the device id cannot be kept in ", file.string(), ": ", ec.message()));
    return id;
}

}  // namespace hoyo

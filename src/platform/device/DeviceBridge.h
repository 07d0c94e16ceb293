#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hoyo {

// The desktop stand-in for the phone's platform bridge: locale, device id, system
// language and product name. Any call can be made to fail, so that the callers' failure
// paths can be exercised.
class DeviceBridge {
public:
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;

    struct Settings {
        std::filesystem::path dataFolder;  // holds "device-id"; empty: no device id
        std::string locale;                // "es_ES"; empty: from the environment
        std::string systemLanguage;        // "Spanish"; empty: from the locale's language
    };

    // Reads the process environment. Throws std::invalid_argument for an override that is
    // not a locale name or not a system-language name.
    DeviceBridge();
    explicit DeviceBridge(Settings settings);
    DeviceBridge(Settings settings, const Environment& environment);

    // The locale's country as the platform gives it: "ES", "419", or "".
    std::string country() const;
    // The locale's language code: "es", "pt", "en".
    std::string language() const;
    // The name of the locale's language in that language: "español", "português".
    std::string displayLanguage() const;
    // 16 hex characters made once per install and kept in the data folder.
    std::string androidId();
    // A name of the engine's system-language enumeration ("Spanish", "English", "Unknown").
    std::string systemLanguage() const;
    std::string productName() const;
    // Another product name (tests: one with spaces).
    void setProductName(std::string name) { productName_ = std::move(name); }

    // A reference to an object on the phone's Java side (the current activity, its content
    // resolver, the default java.util.Locale), released when it goes. The bridge counts the
    // live ones, so a test can tell that a failing step left none behind.
    class JavaObject {
    public:
        JavaObject(JavaObject&& other) noexcept;
        JavaObject& operator=(JavaObject&&) = delete;
        JavaObject(const JavaObject&) = delete;
        JavaObject& operator=(const JavaObject&) = delete;
        ~JavaObject();
        const std::string& className() const { return className_; }

    private:
        friend class DeviceBridge;
        JavaObject(std::shared_ptr<int> live, std::string className);
        std::shared_ptr<int> live_;
        std::string className_;
    };
    JavaObject currentActivity() const;
    JavaObject contentResolver(const JavaObject& activity) const;
    JavaObject defaultLocale() const;
    int liveJavaObjects() const { return *liveJavaObjects_; }

    const std::string& locale() const { return locale_; }

    // Makes the named call ("country", "language", "displayLanguage", "androidId",
    // "systemLanguage", "productName", "currentActivity", "contentResolver",
    // "defaultLocale") throw std::runtime_error with this message.
    void failCall(const std::string& call, const std::string& message);
    void clearFailures() { failures_.clear(); }

    // The locale in effect: the override, else the first non-empty of LC_ALL, LC_MESSAGES
    // and LANG, without encoding or modifier; "C", "POSIX" and nothing mean en_US.
    static std::string resolveLocale(const std::string& override, const Environment& environment);
    static std::string stripLocale(std::string_view raw);
    static Environment processEnvironment();
    // The enumeration's names in its numeric order: 0 "Afrikaans" ... 42 "Unknown".
    static const std::vector<std::string>& systemLanguageNames();
    // The enumeration name for a locale ("zh_TW" gives "ChineseTraditional").
    static std::string systemLanguageOf(const std::string& locale);

private:
    void failIfAsked(const char* call) const;
    std::string readOrMakeDeviceId() const;

    std::filesystem::path dataFolder_;
    std::string locale_;
    std::string systemLanguage_;
    std::optional<std::string> androidId_;
    std::string productName_ = "Hoyo";
    std::shared_ptr<int> liveJavaObjects_ = std::make_shared<int>(0);
    std::map<std::string, std::string, std::less<>> failures_;
};

}  // namespace hoyo

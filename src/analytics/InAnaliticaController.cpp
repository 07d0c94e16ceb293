#include "analytics/InAnaliticaController.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "platform/device/DeviceBridge.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"
#include "platform/sdk/SocialSdk.h"

namespace hoyo {
namespace {

// Unknown in the engine's system-language enumeration.
constexpr int kUnknownLanguage = 42;

// By the enumeration's numbers 0 (Afrikaans) to 39 (Vietnamese). "BY", "IW", "IN" and "SH"
// are older or non-ISO codes kept on purpose: the publisher's texts are keyed by them.
constexpr std::array<const char*, 40> kCodes = {
    "AF", "AR", "EU", "BY", "BG", "CA", "ZH", "CS", "DA", "NL", "EN", "ET", "FO", "FI",
    "FR", "DE", "EL", "IW", "HU", "IS", "IN", "IT", "JA", "KO", "LV", "LT", "NO", "PL",
    "PT", "RO", "RU", "SH", "SK", "SL", "ES", "SV", "TH", "TR", "UK", "VI"};

DeviceBridge& bridgeOf(const World& world) {
    DeviceBridge* bridge = world.service<DeviceBridge>();
    if (!bridge) throw std::runtime_error("there is no device bridge");
    return *bridge;
}

int systemLanguageNumber(const World& world) {
    const DeviceBridge* bridge = world.service<DeviceBridge>();
    if (!bridge) return kUnknownLanguage;
    try {
        const auto& names = DeviceBridge::systemLanguageNames();
        auto it = std::find(names.begin(), names.end(), bridge->systemLanguage());
        return it == names.end() ? kUnknownLanguage : static_cast<int>(it - names.begin());
    } catch (const std::exception& ex) {
        Log::warning(str("InAnaliticaController: the system language cannot be read (", ex.what(), ")"));
        return kUnknownLanguage;
    }
}

}  // namespace

int InAnaliticaController::IDApp = 0;
std::string InAnaliticaController::Version = "1";
std::string InAnaliticaController::app_name;
std::string InAnaliticaController::plataforma = "-";
std::string InAnaliticaController::pais = "00";
std::string InAnaliticaController::idioma = "00";
std::string InAnaliticaController::id_telefono;
bool InAnaliticaController::inicializada = false;
int InAnaliticaController::systemLanguage_ = kUnknownLanguage;

void InAnaliticaController::resetClassState() {
    IDApp = 0;
    Version = "1";
    app_name.clear();
    plataforma = "-";
    pais = "00";
    idioma = "00";
    id_telefono.clear();
    inicializada = false;
    systemLanguage_ = kUnknownLanguage;
}

void InAnaliticaController::awake() {
    systemLanguage_ = systemLanguageNumber(world());
    if (SocialSdk::isInitialized()) {
        SocialSdk::activateApp();
        return;
    }
    // The SDK keeps these for the whole run, beyond this instance: they do nothing once it
    // has been destroyed.
    Ref<InAnaliticaController> self(this);
    SocialSdk::init(
        [self] {
            if (InAnaliticaController* c = self.get()) c->InitCallback();
        },
        [self](bool isGameShown) {
            if (InAnaliticaController* c = self.get()) c->OnHideKestrel(isGameShown);
        });
}

void InAnaliticaController::InitCallback() {
    if (SocialSdk::isInitialized())
        SocialSdk::activateApp();
    else
        Log::error("InAnaliticaController: the social SDK failed to initialise");
}

// The game stands still while the SDK's screens cover it; whatever scale another part set
// meanwhile, giving the game back means normal speed.
void InAnaliticaController::OnHideKestrel(bool isGameShown) { world().time().setTimeScale(isGameShown ? 1.0f : 0.0f); }

void InAnaliticaController::start() {
    if (!inicializada) inicializarDatos();
}

void InAnaliticaController::inicializarDatos() {
    IDApp = AppID;
    Version = VersionCode;

    DeviceBridge& bridge = bridgeOf(world());
    {
        DeviceBridge::JavaObject activity = bridge.currentActivity();
        DeviceBridge::JavaObject resolver = bridge.contentResolver(activity);
        id_telefono = bridge.androidId();  // the secure setting "android_id"
    }

    app_name = bridge.productName();
    app_name.erase(std::remove(app_name.begin(), app_name.end(), ' '), app_name.end());

    plataforma = "-";
    pais = "00";
    idioma = "00";
    plataforma = "Android";

    {
        // Released at the end of the block, also when a call throws.
        DeviceBridge::JavaObject locale = bridge.defaultLocale();
        pais = bridge.country();
        idioma = bridge.language();
    }

    inicializada = true;
}

std::string InAnaliticaController::Get2LetterISOCodeFromSystemLanguage() {
    return Get2LetterISOCodeFromSystemLanguage(systemLanguage_);
}

std::string InAnaliticaController::Get2LetterISOCodeFromSystemLanguage(int systemLanguage) {
    if (systemLanguage < 0 || systemLanguage >= static_cast<int>(kCodes.size())) return "EN";
    return kCodes[static_cast<std::size_t>(systemLanguage)];
}

}  // namespace hoyo

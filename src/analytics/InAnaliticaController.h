#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace hoyo {

// Brings the social SDK up and reports each app activation to it; gathers, once per
// process, the identity of the device and the app that the house-ads requests, their page
// addresses and the consent popup read.
class InAnaliticaController : public Component {
public:
    // Settings of the scene.
    int AppID = 0;
    std::string VersionCode = "1";

    // One set per process.
    static int IDApp;
    static std::string Version;
    static std::string app_name;
    static std::string plataforma;
    static std::string pais;
    static std::string idioma;
    static std::string id_telefono;
    static bool inicializada;

    // Puts every class-wide value back to its start-of-process state (tests).
    static void resetClassState();

    // Every instance: activates the app in the social SDK, or brings the SDK up first.
    void awake() override;
    // The first instance to start (and the next ones while gathering keeps failing) runs
    // inicializarDatos; a failing bridge call leaves this handler with its exception.
    void start() override;

    void inicializarDatos();
    // The two-letter code of the device's system language, as the system-language number
    // read at the set-up of the latest instance gives it (Unknown before any: "EN").
    static std::string Get2LetterISOCodeFromSystemLanguage();
    // The code for a number of the engine's system-language enumeration; above 39, "EN".
    static std::string Get2LetterISOCodeFromSystemLanguage(int systemLanguage);

private:
    void InitCallback();
    void OnHideKestrel(bool isGameShown);

    static int systemLanguage_;
};

}  // namespace hoyo

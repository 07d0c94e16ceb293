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

    void awake() override;
    void start() override;

    void inicializarDatos();
    static std::string Get2LetterISOCodeFromSystemLanguage();

private:
    void InitCallback();
    void OnHideKestrel(bool isGameShown);
};

}  // namespace hoyo

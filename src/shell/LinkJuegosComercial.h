#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace hoyo {

class AppConfig;

// Buttons to the store pages of three other apps of the publisher.
class LinkJuegosComercial : public Component {
public:
    std::vector<std::string> paquetes;  // the three package ids, from store.otherApps

    void aplicarAjustes(const AppConfig& config);

    void AplicacionUno() { abrir(0); }
    void AplicacionDos() { abrir(1); }
    void AplicacionTres() { abrir(2); }

private:
    void abrir(std::size_t i);
};

}  // namespace hoyo

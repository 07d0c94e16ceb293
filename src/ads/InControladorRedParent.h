#pragma once

#include <string>

#include "ads/InControladorRed.h"
#include "platform/engine/Component.h"

namespace hoyo {

// The component base of every network controller; the mediation holds and calls
// controllers through it. Concrete controllers overwrite the three names at set-up.
class InControladorRedParent : public Component, public InControladorRed {
public:
    std::string red = "unknown";
    std::string nombrePublico = "unknown";
    std::string linkPoliticas = "unknown";

    void inicializar(PubliController& iac) override = 0;
    bool isIncentivadoListo(int indice) override = 0;
    void mostrarBanner(int indice) override = 0;
    void mostrarIncentivado(int indice) override = 0;
    void mostrarInterstitial(int indice) override = 0;
    void ocultarBanner() override = 0;
    void cargarIncentivado() override = 0;

    const std::string& getRed() const { return red; }
};

}  // namespace hoyo

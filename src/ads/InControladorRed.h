#pragma once

namespace hoyo {

class PubliController;

// What the mediation asks of every ad network. `indice` is always a placement index.
class InControladorRed {
public:
    virtual ~InControladorRed() = default;
    virtual void inicializar(PubliController& iac) = 0;
    virtual void mostrarBanner(int indice) = 0;
    virtual void ocultarBanner() = 0;
    virtual void mostrarInterstitial(int indice) = 0;
    virtual void cargarIncentivado() = 0;
    virtual bool isIncentivadoListo(int indice) = 0;
    virtual void mostrarIncentivado(int indice) = 0;
};

}  // namespace hoyo

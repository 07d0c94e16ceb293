#include "ads/networks/InCampanya.h"

#include <random>
#include <stdexcept>
#include <utility>

namespace hoyo {

std::function<std::size_t(std::size_t n)> InCampanya::sorteo;

InCampanya::InCampanya(std::string id_, std::int32_t id_app_, std::optional<std::vector<InRecurso>> recursos_)
    : id(std::move(id_)), id_app(id_app_) {
    if (!recursos_) throw std::invalid_argument("the campaign \"" + id + "\" has no creatives");
    recursos.reserve(recursos_->size());
    for (InRecurso& r : *recursos_) {
        auto recurso = std::make_shared<const InRecurso>(std::move(r));
        // Exact comparison: "banner" or "Banner " belongs to no format.
        if (recurso->tipo == "Banner")
            banners.push_back(recurso);
        else if (recurso->tipo == "Interstitial")
            inters.push_back(recurso);
        else if (recurso->tipo == "Nativo")
            nativos.push_back(recurso);
        else if (recurso->tipo == "Incentivado")
            incentivados.push_back(recurso);
        recursos.push_back(std::move(recurso));
    }
}

InCampanya::Recurso InCampanya::sortear(const std::vector<Recurso>& lista) {
    if (lista.empty()) return nullptr;
    if (lista.size() == 1) return lista.front();
    std::size_t i = 0;
    if (sorteo) {
        i = sorteo(lista.size());
    } else {
        // Main thread only, like every draw.
        static std::mt19937 generador{std::random_device{}()};
        i = std::uniform_int_distribution<std::size_t>(0, lista.size() - 1)(generador);
    }
    // A replacement that strays out of range still gives an entry of the list.
    return lista[i < lista.size() ? i : lista.size() - 1];
}

}  // namespace hoyo

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/networks/InRecurso.h"

namespace hoyo {

// One house-ads campaign: the app it advertises and its creatives, split by format once at
// construction so that a draw is one random index into a prebuilt list.
class InCampanya {
public:
    using Recurso = std::shared_ptr<const InRecurso>;

    // Throws std::invalid_argument when there is no creative array (the decoder found none).
    InCampanya(std::string id, std::int32_t id_app, std::optional<std::vector<InRecurso>> recursos);

    // One creative of the format, drawn uniformly; null when the campaign has none.
    Recurso getBanner() const { return sortear(banners); }
    Recurso getInter() const { return sortear(inters); }
    Recurso getNativo() const { return sortear(nativos); }
    Recurso getIncentivado() const { return sortear(incentivados); }

    const std::vector<Recurso>& getRecursos() const { return recursos; }

    // The draw: an index from 0 to n - 1 (n >= 1). Tests replace it to fix the outcome;
    // empty means the default uniform generator.
    static std::function<std::size_t(std::size_t n)> sorteo;

    std::string id;
    std::int32_t id_app = -1;

private:
    static Recurso sortear(const std::vector<Recurso>& lista);

    // The format lists share their records with `recursos`.
    std::vector<Recurso> recursos;
    std::vector<Recurso> banners;
    std::vector<Recurso> inters;
    std::vector<Recurso> nativos;
    std::vector<Recurso> incentivados;
};

}  // namespace hoyo

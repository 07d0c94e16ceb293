#pragma once

#include <memory>
#include <string>
#include <vector>

namespace hoyo {

// One ad slot of one format with its waterfall order.
class InUbicacion {
public:
    // Network keys, first to try first. Shared with the mediation's order table, which
    // holds the very same list; null when the placement has no order.
    using Orden = std::shared_ptr<const std::vector<std::string>>;

    InUbicacion() = default;
    InUbicacion(std::string id, std::string tipo, int w, int h, Orden orden, std::string descripcion,
                bool ignorarTiempos);

    // The 0-based index within its format, from the last "-"-separated part of the id
    // (a 1-based number); -1 when that part is not an integer.
    int getIndiceUbicacion() const;

    std::string id;
    std::string tipo;
    int width = 0;
    int heigth = 0;
    Orden orden;
    std::string descripcion;
    bool ignorarTiempos = false;
};

}  // namespace hoyo

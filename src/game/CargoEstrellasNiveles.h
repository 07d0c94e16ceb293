#pragma once

#include <array>

#include "platform/engine/Component.h"

namespace hoyo {

// Writes the star thresholds of every level into the settings store when it starts.
class CargoEstrellasNiveles : public Component {
public:
    struct Umbrales {
        int tres, dos, uno;  // most shots for 3 stars, for 2 stars, and the shot limit
    };
    static const std::array<Umbrales, 60>& tabla();

    void start() override { cargarEstrellas(); }
    void cargarEstrellas();
};

}  // namespace hoyo

#pragma once

#include <cstdint>

#include "platform/engine/Component.h"

namespace hoyo {

// Reads the level's shot limit from the threshold table in the settings store.
class EstrellasNiveles : public Component {
public:
    std::int32_t tirosMax = 9;

    void ActualizaObjetivos(int nivelActual);
    int maximoTiros() const { return tirosMax; }
};

}  // namespace hoyo

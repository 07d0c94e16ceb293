#pragma once

#include <cstdint>

#include "platform/engine/Component.h"

namespace hoyo {

// Debug operations for the buttons of a debug screen.
class savedStateDebug : public Component {
public:
    std::int32_t nivel = 0;  // how many levels anyadolevel unlocks

    void anyadolevel();
    void resetPrefs();
};

}  // namespace hoyo

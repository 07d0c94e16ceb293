#pragma once

#include "platform/engine/Component.h"

namespace hoyo {

// Shows the Spanish or the English picture on its own object's image, by the device's
// system language.
class LocalizarImagen : public Component {
public:
    int imIng = 0;  // pictures of the 2D canvas's texture store
    int imEsp = 0;

    void start() override;
};

}  // namespace hoyo

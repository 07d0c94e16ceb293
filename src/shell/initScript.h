#pragma once

#include "platform/engine/Component.h"

namespace hoyo {

// The start-up script of the app's first scene: marks the start in the settings store
// and hands over to the main menu.
class initScript : public Component {
public:
    void start() override;
};

}  // namespace hoyo

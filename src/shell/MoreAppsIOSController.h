#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace hoyo {

// Registers its object as one of the buttons that lead to the publisher's other apps.
class MoreAppsIOSController : public Component {
public:
    static std::vector<Ref<GameObject>> listaBotonesMoreapps;

    // Activates every registered button.
    static void activarBotones();

    void start() override;
    void onDestroy() override;
};

}  // namespace hoyo

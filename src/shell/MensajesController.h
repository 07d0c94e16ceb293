#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace hoyo {

// The encouragement message of the level grid: the furthest active milestone marker picks
// a message, shown for 7 seconds under the object tagged "panelMensajes"; the last marker
// also opens the popup of the publisher's other apps. It must start after the grid is
// filled, since the grid activates the markers.
class MensajesController : public Component {
public:
    static constexpr double kSegundosMensaje = 7.0;

    std::string mensajeAnimo;  // resource path of the message template
    Ref<GameObject> popUpApps;
    std::vector<Ref<GameObject>> activadores;  // eight markers, index 7 the furthest

    void start() override;

    // The message for milestone k; empty for k = 0 in Spanish, where the template's own
    // text stays.
    static std::string mensaje(int k, bool espanol);

private:
    int hitoMasAlto() const;
    void mostrarMensaje(int k);
    Routine destruirTras(Ref<GameObject> copia, double segundos);
};

}  // namespace hoyo

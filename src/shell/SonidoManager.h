#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace hoyo {

class AudioSource;

// The mute toggle: the stored "MUTED" state drives the engine's global audio pause and
// which of the button's two faces shows.
class SonidoManager : public Component {
public:
    bool isMuted = false;
    Ref<GameObject> btnSonidoON;
    Ref<GameObject> btnSonidoOFF;
    Ref<AudioSource> click;

    void start() override;
    void MutePressed();

private:
    void aplicarPausa();
    void mostrarCaras();
};

}  // namespace hoyo

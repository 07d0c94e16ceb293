#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace hoyo {

// The background music holder: the first one created is kept across scene loads and its
// own sound source plays the music for the whole run; later holders remove themselves.
class SonidoFondoSiempre : public Component {
public:
    static Ref<SonidoFondoSiempre> instance;
    static SonidoFondoSiempre* Instance() { return instance.get(); }

    void awake() override;
};

}  // namespace hoyo

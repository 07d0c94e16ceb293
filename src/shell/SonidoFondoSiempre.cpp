#include "shell/SonidoFondoSiempre.h"

#include "platform/engine/World.h"

namespace hoyo {

Ref<SonidoFondoSiempre> SonidoFondoSiempre::instance;

void SonidoFondoSiempre::awake() {
    if (instance && instance.get() != this) {
        // Put away before its sound source is set up, or the copy's music would start
        // for the frame that remains before the destruction takes effect.
        gameObject().setActive(false);
        world().destroy(gameObject());
        return;
    }
    instance = this;
    world().dontDestroyOnLoad(gameObject());
}

}  // namespace hoyo

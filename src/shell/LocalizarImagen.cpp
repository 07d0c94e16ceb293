/*
 * Chooses one of two texture numbers at start and writes it to the image, so both fields must be
 * set before then; later changes to them do not reach the image.
 */
#include "shell/LocalizarImagen.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/ui/Image.h"
#include "shell/SystemLanguage.h"

namespace hoyo {

void LocalizarImagen::start() {
    auto* image = gameObject().getComponent<ui::Image>();
    if (!image) {
        Log::error(str("LocalizarImagen: \"", gameObject().name(), "\" has no image to localise"));
        return;
    }
    image->texture = SystemLanguage::isSpanish(world()) ? imEsp : imIng;
}

}  // namespace hoyo

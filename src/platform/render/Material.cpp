/*
 * Loads a material's picture from disk, logging any failure.
 */
#include "platform/render/Material.h"

#include "platform/engine/Log.h"
#include "platform/render/ImageFile.h"

namespace hoyo {

bool Material::loadTexture(const std::filesystem::path& file) {
    std::string error;
    std::optional<Image> image = ImageFile::load(file, error);
    if (!image) {
        Log::error(str("Material: cannot load the texture ", file.string(), ": ", error));
        texture.reset();
        return false;
    }
    // A new Image rather than a change to the old one, so copies of this material keep their
    // picture.
    texture = std::make_shared<const Image>(std::move(*image));
    return true;
}

}  // namespace hoyo

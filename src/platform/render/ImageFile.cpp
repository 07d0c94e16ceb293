/*
 * Moves pictures between disk and memory as tightly packed RGBA8, reporting failures through the
 * error string, which is left alone on success.
 */
#include "platform/render/ImageFile.h"

#include <cerrno>
#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace hoyo {

std::optional<Image> ImageFile::load(const std::filesystem::path& file, std::string& error) {
    int width = 0, height = 0, channels = 0;
    // The last argument forces four channels whatever the file has; channels receives the file's
    // own count and isn't used.
    stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        error = reason ? reason : "unreadable picture";
        return std::nullopt;
    }
    Image image;
    image.width = width;
    image.height = height;
    // Copied so that stb's buffer can be freed at once and the Image owns its pixels.
    image.pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return image;
}

bool ImageFile::savePng(const std::filesystem::path& file, const Image& image, std::string& error) {
    std::size_t expected = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    // A one-byte coverage picture fails here too: 2x2 holds 4 bytes where 16 are expected.
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != expected) {
        error = "the picture has no pixels or its size does not match its data";
        return false;
    }
    if (!stbi_write_png(file.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        error = std::string("cannot write the file: ") + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace hoyo

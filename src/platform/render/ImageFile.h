#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/render/Canvas2D.h"

namespace hoyo {

// Reading and writing pictures on disk (stb_image, stb_image_write). This module holds the
// stb implementations, so no other module may define them again.
class ImageFile {
public:
    // Any format stb_image reads, converted to RGBA8, rows from the top. Null and a reason
    // when the file is missing or not a picture.
    static std::optional<Image> load(const std::filesystem::path& file, std::string& error);
    // False and a reason when the picture is malformed or the file can't be written.
    static bool savePng(const std::filesystem::path& file, const Image& image, std::string& error);
};

}  // namespace hoyo

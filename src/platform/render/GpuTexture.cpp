#include "platform/render/GpuTexture.h"

#include <algorithm>
#include <cstdint>

namespace hoyo {
namespace {

// A picture whose data doesn't match its size shows as one white pixel, never a read
// past the end of its buffer.
bool wellFormed(const Image& image) {
    return image.width > 0 && image.height > 0 &&
           image.pixels.size() ==
               static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * image.bytesPerPixel();
}

// The next smaller level of a mipmap chain: each texel the mean of the 2x2 it covers (a
// single row or column where the level is one texel across).
Image halved(const Image& level) {
    const int bpp = static_cast<int>(level.bytesPerPixel());
    Image next;
    next.format = level.format;
    next.width = std::max(level.width / 2, 1);
    next.height = std::max(level.height / 2, 1);
    next.pixels.resize(static_cast<std::size_t>(next.width) * static_cast<std::size_t>(next.height) * static_cast<std::size_t>(bpp));
    auto at = [&](int x, int y, int c) {
        x = std::min(x, level.width - 1);
        y = std::min(y, level.height - 1);
        return int{level.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(level.width) + static_cast<std::size_t>(x)) *
                                    static_cast<std::size_t>(bpp) + static_cast<std::size_t>(c)]};
    };
    for (int y = 0; y < next.height; ++y)
        for (int x = 0; x < next.width; ++x)
            for (int c = 0; c < bpp; ++c) {
                int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
                next.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(next.width) + static_cast<std::size_t>(x)) *
                                static_cast<std::size_t>(bpp) + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
    return next;
}

void uploadLevel(GLint level, const Image& image) {
    if (image.format == Image::Format::Alpha)
        glTexImage2D(GL_TEXTURE_2D, level, GL_R8, image.width, image.height, 0, GL_RED, GL_UNSIGNED_BYTE, image.pixels.data());
    else
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
}

}  // namespace

GpuTexture::GpuTexture(const Image& image, Use use) : use_(use) {
    glGenTextures(1, &texture_);
    upload(image);
}

GpuTexture::~GpuTexture() { glDeleteTextures(1, &texture_); }

void GpuTexture::upload(const Image& image) {
    static const std::uint8_t white[4] = {255, 255, 255, 255};
    bool ok = wellFormed(image);
    bool alpha = ok && image.format == Image::Format::Alpha;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (ok)
        uploadLevel(0, image);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // A coverage picture reads as white with its one byte as alpha, so every shader that
    // samples RGBA draws it unchanged.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, alpha ? GL_ONE : GL_RED);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, alpha ? GL_ONE : GL_GREEN);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, alpha ? GL_ONE : GL_BLUE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, alpha ? GL_RED : GL_ALPHA);
    GLint wrap = use_ == Use::Mesh ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (use_ == Use::Mesh) {
        // Made here rather than by glGenerateMipmap: on llvmpipe that draws each level with
        // its blitter, whose programs and 1 MB vertex buffer then stay for the context's life.
        GLint level = 0;
        Image smaller;
        for (const Image* above = ok ? &image : nullptr; above && (above->width > 1 || above->height > 1); above = &smaller) {
            smaller = halved(*above);
            uploadLevel(++level, smaller);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
}

void GpuTexture::bind(GLenum unit) const {
    glActiveTexture(unit);
    glBindTexture(GL_TEXTURE_2D, texture_);
}

}  // namespace hoyo

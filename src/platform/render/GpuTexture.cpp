#include "platform/render/GpuTexture.h"

namespace hoyo {
namespace {

// A picture whose data doesn't match its size shows as one white pixel, never a read
// past the end of its buffer.
bool wellFormed(const Image& image) {
    return image.width > 0 && image.height > 0 &&
           image.pixels.size() ==
               static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * image.bytesPerPixel();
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
    if (alpha)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, image.width, image.height, 0, GL_RED, GL_UNSIGNED_BYTE, image.pixels.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ok ? image.width : 1, ok ? image.height : 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     ok ? image.pixels.data() : white);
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
        glGenerateMipmap(GL_TEXTURE_2D);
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

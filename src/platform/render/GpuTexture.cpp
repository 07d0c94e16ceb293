#include "platform/render/GpuTexture.h"

namespace hoyo {
namespace {

// A picture whose data doesn't match its size shows as one white pixel, never a read
// past the end of its buffer.
bool wellFormed(const Image& image) {
    return image.width > 0 && image.height > 0 &&
           image.rgba.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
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
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ok ? image.width : 1, ok ? image.height : 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 ok ? image.rgba.data() : white);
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

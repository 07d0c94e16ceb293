#pragma once

#include <GLES3/gl3.h>

#include "platform/render/Canvas2D.h"

namespace hoyo {

// An RGBA8 texture on the GPU. Rows go up as they are stored (top row first), so shaders
// sample with v flipped to show the picture upright.
class GpuTexture {
public:
    enum class Use { Mesh, Canvas };  // Mesh: repeats and has mipmaps; Canvas: clamps

    GpuTexture(const Image& image, Use use);
    ~GpuTexture();
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;

    void upload(const Image& image);
    void bind(GLenum unit) const;

private:
    GLuint texture_ = 0;
    Use use_;
};

}  // namespace hoyo

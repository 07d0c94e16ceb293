#pragma once

#include <GLES3/gl3.h>

namespace hoyo {

// A square depth texture to render the light's view into, sampled with hardware
// comparison (sampler2DShadow) so that each tap is already filtered.
class ShadowMap {
public:
    explicit ShadowMap(int size);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    int size() const { return size_; }
    // Binds its framebuffer and viewport and clears the depth.
    void begin() const;
    void bindTexture(GLenum unit) const;

private:
    int size_;
    GLuint texture_ = 0, framebuffer_ = 0;
};

}  // namespace hoyo

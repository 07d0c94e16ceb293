#pragma once

#include <filesystem>
#include <memory>

#include <glm/glm.hpp>

#include "platform/render/Canvas2D.h"

namespace hoyo {

// How a mesh looks. Plain data, copied freely; a texture is shared between copies.
struct Material {
    glm::vec4 color{1.0f};  // multiplies the texture; alpha below 1 draws blended
    std::shared_ptr<const Image> texture;
    bool lit = true;  // false: the colour as it is, no light or shadow
    bool receiveShadows = true;
    bool castShadows = true;
    // An animated water surface: moving waves and highlights. Best on a subdivided plane.
    bool water = false;
    // The ground the aim marks lie on: the pixels it leaves visible take decals.
    bool ground = false;
    // Drawn last and only over visible ground, with no depth test: an aim mark reads whole on
    // any slope, and never shows on a wall, an obstacle or the ball, or past the fairway.
    bool decal = false;

    bool transparent() const { return color.a < 0.999f; }
    // Loads the texture from a PNG or JPEG file; false (and an error line) when it can't,
    // leaving the material untextured.
    bool loadTexture(const std::filesystem::path& file);
};

}  // namespace hoyo

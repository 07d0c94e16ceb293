/*
 * Supplies the render materials and the physics materials used for courses, sceneries and the
 * ball. Each call returns a fresh value that the caller may alter, but all grass materials share
 * one striped image, generated in memory on first use.
 */
#include "scenes/Looks.h"

#include <memory>

#include "platform/render/Canvas2D.h"

namespace hoyo {
namespace {

// Mown stripes: two greens in bands with a fine noise, tiled along the fairway.
std::shared_ptr<const Image> stripes() {
    // The static local runs the generator once; later calls hand out the same image.
    static std::shared_ptr<const Image> image = [] {
        const int n = 64;
        auto img = std::make_shared<Image>();
        img->width = img->height = n;
        img->pixels.resize(static_cast<std::size_t>(n * n * 4));
        // A fixed seed makes the noise identical on every run. The unsigned multiplication below
        // may overflow, which simply wraps.
        unsigned seed = 7;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                seed = seed * 1103515245u + 12345u;
                float noise = static_cast<float>((seed >> 16) & 0xff) / 255.0f * 0.06f;
                // Rows 0 to 31 are light and 32 to 63 dark, so one tile holds one band of each.
                bool light = (y / (n / 2)) == 0;
                // Stays between 0.64 and 0.80, so the byte casts below cannot overflow: the
                // largest green is about 204.
                float g = (light ? 0.74f : 0.64f) + noise;
                auto* p = &img->pixels[static_cast<std::size_t>((y * n + x) * 4)];
                // Red and blue are fixed fractions of g, so noise changes the brightness and not
                // the hue. A light pixel without noise becomes 79, 188, 56.
                p[0] = static_cast<std::uint8_t>(g * 0.42f * 255);
                p[1] = static_cast<std::uint8_t>(g * 255);
                p[2] = static_cast<std::uint8_t>(g * 0.30f * 255);
                p[3] = 255;
            }
        return img;
    }();
    return image;
}

}  // namespace

Material Looks::grass() {
    Material m;
    // White leaves the texture's own greens untinted.
    m.color = glm::vec4(1.0f);
    m.texture = stripes();
    m.ground = true;  // the aim marks draw on it
    return m;
}

Material Looks::wall() { return named("wood"); }

// Matches the name exactly, including case. An unknown or empty name is no error and gives light
// grey.
Material Looks::named(const std::string& colour) {
    Material m;
    if (colour == "wood")
        m.color = {0.62f, 0.42f, 0.24f, 1.0f};
    else if (colour == "stone")
        m.color = {0.62f, 0.62f, 0.60f, 1.0f};
    else if (colour == "red")
        m.color = {0.85f, 0.22f, 0.20f, 1.0f};
    else if (colour == "white")
        m.color = {0.95f, 0.95f, 0.93f, 1.0f};
    else if (colour == "blue")
        m.color = {0.22f, 0.45f, 0.85f, 1.0f};
    else if (colour == "sand")
        m.color = {0.90f, 0.80f, 0.55f, 1.0f};
    else if (colour == "dark")
        m.color = {0.10f, 0.12f, 0.10f, 1.0f};
    else if (colour == "leaves")
        m.color = {0.20f, 0.52f, 0.22f, 1.0f};
    else if (colour == "trunk")
        m.color = {0.45f, 0.30f, 0.18f, 1.0f};
    else if (colour == "cactus")
        m.color = {0.30f, 0.58f, 0.30f, 1.0f};
    else if (colour == "meadow")
        m.color = {0.38f, 0.66f, 0.30f, 1.0f};
    else if (colour == "rock")
        m.color = {0.55f, 0.45f, 0.38f, 1.0f};
    else
        m.color = {0.8f, 0.8f, 0.8f, 1.0f};
    return m;
}

Material Looks::water() {
    Material m;
    m.color = {0.20f, 0.55f, 0.85f, 0.85f};
    m.water = true;
    m.castShadows = false;
    return m;
}

Material Looks::ball() { return named("white"); }

// The ball's surface has the same first two values as this one and differs only in the third.
PhysicMaterial Looks::green() { return {0.6f, 0.08f, 0.0f}; }
PhysicMaterial Looks::cushion() { return {0.2f, 0.0f, 0.7f}; }
PhysicMaterial Looks::cupLining() { return {0.1f, 0.0f, 0.0f}; }
PhysicMaterial Looks::ballSurface() { return {0.6f, 0.08f, 0.8f}; }

}  // namespace hoyo

#include "scenes/GameArt.h"

#include <cmath>

#include "platform/engine/World.h"
#include "platform/render/Canvas2D.h"

namespace hoyo {
namespace {

// Signed distance-ish test for a five-pointed star, sampled 4x4 per pixel for smooth edges.
bool insideStar(float x, float y) {
    constexpr float kPi = 3.14159265f;
    float angle = std::atan2(x, y);
    float r = std::sqrt(x * x + y * y);
    float sector = 2.0f * kPi / 5.0f;
    float a = std::fmod(angle + 2.0f * kPi + sector / 2.0f, sector) - sector / 2.0f;
    // Radius of the star's outline at this angle: between the outer and the inner points.
    float outer = 1.0f, inner = 0.45f;
    float t = std::abs(a) / (sector / 2.0f);
    // The edge from an outer tip (t = 0) to an inner corner (t = 1) is a straight line.
    float tipX = 0.0f, tipY = outer;
    float cornerX = inner * std::sin(sector / 2.0f), cornerY = inner * std::cos(sector / 2.0f);
    float px = r * std::sin(std::abs(a)), py = r * std::cos(std::abs(a));
    float cross = (cornerX - tipX) * (py - tipY) - (cornerY - tipY) * (px - tipX);
    (void)t;
    return cross <= 0.0f;
}

Image star(glm::vec3 fill, glm::vec3 rim) {
    const int n = 128;
    Image img{n, n, std::vector<std::uint8_t>(static_cast<std::size_t>(n * n * 4), 0)};
    for (int py = 0; py < n; ++py)
        for (int px = 0; px < n; ++px) {
            int inside = 0, core = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    float x = ((static_cast<float>(px) + (sx + 0.5f) / 4.0f) / n - 0.5f) * 2.1f;
                    float y = (0.5f - (static_cast<float>(py) + (sy + 0.5f) / 4.0f) / n) * 2.1f + 0.05f;
                    if (insideStar(x, y)) ++inside;
                    if (insideStar(x * 1.18f, y * 1.18f)) ++core;
                }
            auto* p = &img.rgba[static_cast<std::size_t>((py * n + px) * 4)];
            glm::vec3 c = core > 8 ? fill : rim;
            // A soft highlight towards the top of the fill.
            if (core > 8) c = glm::mix(c, glm::vec3(1.0f), 0.25f * (1.0f - static_cast<float>(py) / n));
            p[0] = static_cast<std::uint8_t>(c.r * 255);
            p[1] = static_cast<std::uint8_t>(c.g * 255);
            p[2] = static_cast<std::uint8_t>(c.b * 255);
            p[3] = static_cast<std::uint8_t>(inside * 255 / 16);
        }
    return img;
}

Image padlock() {
    const int n = 64;
    Image img{n, n, std::vector<std::uint8_t>(static_cast<std::size_t>(n * n * 4), 0)};
    for (int py = 0; py < n; ++py)
        for (int px = 0; px < n; ++px) {
            float x = (px + 0.5f) / n - 0.5f, y = 0.5f - (py + 0.5f) / n;
            bool body = std::abs(x) < 0.3f && y > -0.42f && y < 0.02f;
            float r = std::sqrt(x * x + (y - 0.05f) * (y - 0.05f));
            bool shackle = y > 0.02f && r > 0.15f && r < 0.24f;
            bool hole = std::abs(x) < 0.05f && y > -0.28f && y < -0.1f;
            if ((body && !hole) || shackle) {
                auto* p = &img.rgba[static_cast<std::size_t>((py * n + px) * 4)];
                p[0] = 235;
                p[1] = 235;
                p[2] = 240;
                p[3] = 255;
            }
        }
    return img;
}

}  // namespace

GameArt GameArt::of(World& world) {
    GameArt art;
    if (auto* canvas = world.service<Canvas2D>()) {
        TextureStore& store = canvas->textures();
        art.starWon = store.named("art/star-won", [] { return star({1.0f, 0.80f, 0.15f}, {0.80f, 0.50f, 0.05f}); });
        art.starLocked =
            store.named("art/star-locked", [] { return star({0.35f, 0.38f, 0.45f}, {0.22f, 0.24f, 0.30f}); });
        art.lockIcon = store.named("art/lock", padlock);
    }
    return art;
}

}  // namespace hoyo

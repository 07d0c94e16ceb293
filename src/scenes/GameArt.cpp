#include "scenes/GameArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/World.h"
#include "platform/render/Canvas2D.h"

namespace hoyo {
namespace {

// The five-pointed star's outline: outer tips and inner corners in turn, in a unit box.
const std::vector<glm::vec2>& starOutline() {
    static const std::vector<glm::vec2> points = [] {
        std::vector<glm::vec2> p;
        for (int k = 0; k < 10; ++k) {
            float a = 3.14159265f * static_cast<float>(k) / 5.0f;
            float r = k % 2 == 0 ? 1.0f : 0.45f;
            p.push_back({r * std::sin(a), r * std::cos(a)});
        }
        return p;
    }();
    return points;
}

// Where a row at height y crosses the outline scaled by `scale`: the x of each edge it
// crosses. A point of the row is inside when an odd number of these lie to its right (the
// even-odd rule). Each crossing is worked out once per row rather than once per point; the
// arithmetic is the per-point test's, so the pictures come out the same to the byte.
struct StarRow {
    float crossings[10];
    int count = 0;

    StarRow(float y, float scale) {
        const auto& p = starOutline();
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            glm::vec2 a = p[i] * scale, b = p[j] * scale;
            if ((a.y > y) != (b.y > y)) crossings[count++] = (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x;
        }
    }
    bool inside(float x) const {
        bool in = false;
        for (int k = 0; k < count; ++k)
            if (x < crossings[k]) in = !in;
        return in;
    }
};

Image star(glm::vec3 fill, glm::vec3 rim) {
    const int n = 128;
    Image img{n, n, std::vector<std::uint8_t>(static_cast<std::size_t>(n * n * 4), 0)};
    for (int py = 0; py < n; ++py) {
        // Three sample rows per pixel row, each against the whole star and its core.
        std::vector<StarRow> whole, core85;
        for (int sy = 0; sy < 3; ++sy) {
            float y = (0.5f - (static_cast<float>(py) + (sy + 0.5f) / 3.0f) / n) * 2.1f + 0.05f;
            whole.emplace_back(y, 1.0f);
            core85.emplace_back(y, 0.85f);
        }
        for (int px = 0; px < n; ++px) {
            int inside = 0, core = 0;
            for (int sy = 0; sy < 3; ++sy)
                for (int sx = 0; sx < 3; ++sx) {
                    float x = ((static_cast<float>(px) + (sx + 0.5f) / 3.0f) / n - 0.5f) * 2.1f;
                    if (whole[static_cast<std::size_t>(sy)].inside(x)) ++inside;
                    if (core85[static_cast<std::size_t>(sy)].inside(x)) ++core;
                }
            auto* p = &img.pixels[static_cast<std::size_t>((py * n + px) * 4)];
            glm::vec3 c = core > 4 ? fill : rim;
            // A soft highlight towards the top of the fill.
            if (core > 4) c = glm::mix(c, glm::vec3(1.0f), 0.25f * (1.0f - static_cast<float>(py) / n));
            p[0] = static_cast<std::uint8_t>(c.r * 255);
            p[1] = static_cast<std::uint8_t>(c.g * 255);
            p[2] = static_cast<std::uint8_t>(c.b * 255);
            p[3] = static_cast<std::uint8_t>(inside * 255 / 9);
        }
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
                auto* p = &img.pixels[static_cast<std::size_t>((py * n + px) * 4)];
                p[0] = 235;
                p[1] = 235;
                p[2] = 240;
                p[3] = 255;
            }
        }
    return img;
}

Image blank(int w, int h) { return Image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 0)}; }

void put(Image& img, int px, int py, glm::vec3 c, float alpha = 1.0f) {
    auto* p = &img.pixels[static_cast<std::size_t>((py * img.width + px) * 4)];
    p[0] = static_cast<std::uint8_t>(c.r * 255);
    p[1] = static_cast<std::uint8_t>(c.g * 255);
    p[2] = static_cast<std::uint8_t>(c.b * 255);
    p[3] = static_cast<std::uint8_t>(alpha * 255);
}

// A white pole standing in a dark cup, with a red pennant at its top.
Image pin() {
    const int w = 64, h = 96;
    Image img = blank(w, h);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            float x = (px + 0.5f) / w, y = 1.0f - (py + 0.5f) / h;  // y up
            bool pole = std::abs(x - 0.3f) < 0.035f && y > 0.08f && y < 0.96f;
            bool pennant = x > 0.33f && y < 0.95f && y > 0.6f && (x - 0.33f) < 0.62f * (1.0f - std::abs(y - 0.775f) / 0.175f);
            float cx = (x - 0.3f) / 0.26f, cy = (y - 0.07f) / 0.05f;
            bool cup = cx * cx + cy * cy < 1.0f;
            if (pennant)
                put(img, px, py, {0.90f, 0.16f, 0.18f});
            else if (pole)
                put(img, px, py, {0.97f, 0.97f, 0.97f});
            else if (cup)
                put(img, px, py, {0.08f, 0.12f, 0.10f}, 0.85f);
        }
    return img;
}

// Red, yellow twice as high, red.
Image spanishFlag() {
    const int w = 96, h = 64;
    Image img = blank(w, h);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            bool yellow = py >= h / 4 && py < h * 3 / 4;
            put(img, px, py, yellow ? glm::vec3(0.98f, 0.77f, 0.0f) : glm::vec3(0.68f, 0.08f, 0.11f));
        }
    return img;
}

// Blue field, white and red saltires, white and red cross.
Image englishFlag() {
    const int w = 128, h = 64;
    Image img = blank(w, h);
    const glm::vec3 blue{0.0f, 0.14f, 0.49f}, white{1.0f}, red{0.78f, 0.06f, 0.18f};
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            float u = (px + 0.5f) / h - 1.0f, v = (py + 0.5f) / h - 0.5f;  // height is one unit
            float diagonal = std::min(std::abs(v - u / 2.0f), std::abs(v + u / 2.0f)) / 1.118f;
            float cross = std::min(std::abs(u), std::abs(v));
            glm::vec3 c = blue;
            if (diagonal < 0.1f) c = white;
            if (diagonal < 0.035f) c = red;
            if (cross < 0.167f) c = white;
            if (cross < 0.1f) c = red;
            put(img, px, py, c);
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
        art.pinFlag = store.named("art/pin", pin);
        art.flagSpanish = store.named("art/flag-es", spanishFlag);
        art.flagEnglish = store.named("art/flag-en", englishFlag);
    }
    return art;
}

}  // namespace hoyo

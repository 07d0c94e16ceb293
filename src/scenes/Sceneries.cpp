#include "scenes/Sceneries.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "game/GameNames.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/CourseFootprint.h"
#include "scenes/Decor.h"
#include "scenes/Looks.h"

namespace hoyo {
namespace {

// Names the course builder gives the parts a scenery recolours.
using names::kCourseFloor, names::kCourseWalls, names::kCourseWaterPrefix;
// The ground under a course: just below the foot of its walls (0.6 under the lowest floor).
constexpr float kBaseDepth = 0.66f;

// How a scenery looks beyond its ground and decoration: sky, sun and the course's colours.
struct Mood {
    glm::vec4 sky;
    glm::vec3 sunDirection;  // the way the light travels
    glm::vec3 sunColour;
    float sunIntensity;
    glm::vec3 ambient;
    glm::vec3 fairway;  // multiplies the mown stripes
    glm::vec3 border;
    glm::vec2 haze;  // distances where far things start fading into the sky, and are gone
    glm::vec4 water{0.0f};  // the scenery's water, which the course's own takes on; alpha 0: keep the course's
    float waterRise = 0.0f;  // its usual surface above the course's base
};

// The scenery's water surface above the course's base: the usual one, or the course's own
// largest water's when that lies between the base and the floor, so the two are one sheet.
float surfaceRise(const CourseFootprint& c, const Mood& mood) {
    const float base = c.lowest() - kBaseDepth;
    const CourseFootprint::Pool* largest = nullptr;
    for (const CourseFootprint::Pool& pool : c.water())
        if (!largest || (pool.max.x - pool.min.x) * (pool.max.y - pool.min.y) >
                            (largest->max.x - largest->min.x) * (largest->max.y - largest->min.y))
            largest = &pool;
    if (largest && largest->y > base + 0.05f && largest->y < c.lowest() - 0.05f) return largest->y - base;
    return mood.waterRise;
}

// Paints the play camera's sky and sets the sun once the play scene's camera and light exist.
class SceneryMood : public Component {
public:
    Mood mood{};
    void start() override {
        if (Camera* camera = Camera::main(world())) {
            camera->backgroundColor = mood.sky;
            camera->fogStart = mood.haze.x;
            camera->fogEnd = mood.haze.y;
        }
        if (Light* sun = world().findObjectOfType<Light>()) {
            sun->setDirection(mood.sunDirection);
            sun->color = mood.sunColour;
            sun->intensity = mood.sunIntensity;
            sun->ambientColor = mood.ambient;
        }
    }
};

// A repeatable sequence, so a scenery looks the same every time.
class Dice {
public:
    explicit Dice(unsigned seed) : state_(seed * 2654435761u + 12345u) {}
    float next(float lo, float hi) {
        state_ = state_ * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }

private:
    unsigned state_;
};

// Smooth value noise in 0..1.
float lattice(int x, int z, unsigned seed) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(z) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}
float noise(glm::vec2 p, unsigned seed) {
    glm::vec2 i = glm::floor(p), f = p - i;
    glm::vec2 u = f * f * (3.0f - 2.0f * f);
    int x = static_cast<int>(i.x), z = static_cast<int>(i.y);
    return glm::mix(glm::mix(lattice(x, z, seed), lattice(x + 1, z, seed), u.x),
                    glm::mix(lattice(x, z + 1, seed), lattice(x + 1, z + 1, seed), u.x), u.y);
}
float fbm(glm::vec2 p, unsigned seed) {
    return 0.55f * noise(p / 38.0f, seed) + 0.3f * noise(p / 14.0f, seed + 1) + 0.15f * noise(p / 5.0f, seed + 2);
}

// Ground heights are given relative to the course's base (just under its lowest floor);
// the palette maps such a height to a row of the ground's picture.
constexpr float kLowBand = -6.0f, kHighBand = 10.0f;
float band(float relative) { return std::clamp((relative - kLowBand) / (kHighBand - kLowBand), 0.01f, 0.99f); }

using Palette = std::function<glm::vec3(float relative, float patch)>;

std::shared_ptr<const Image> paletteImage(const Palette& palette) {
    const int w = 16, h = 256;
    auto img = std::make_shared<Image>();
    img->width = w;
    img->height = h;
    img->pixels.resize(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float v = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(h);  // rows from the top
            float relative = kLowBand + v * (kHighBand - kLowBand);
            glm::vec3 c = glm::clamp(palette(relative, (static_cast<float>(x) + 0.5f) / static_cast<float>(w)),
                                     glm::vec3(0.0f), glm::vec3(1.0f));
            auto* p = &img->pixels[static_cast<std::size_t>((y * w + x) * 4)];
            p[0] = static_cast<std::uint8_t>(c.r * 255.0f);
            p[1] = static_cast<std::uint8_t>(c.g * 255.0f);
            p[2] = static_cast<std::uint8_t>(c.b * 255.0f);
            p[3] = 255;
        }
    return img;
}

// Grid lines: every `step` across the fairway and `near` beyond it, then wider and wider
// out to `far`, so the ground reaches the horizon with few triangles.
std::vector<float> gridLines(float lo, float hi, float near, float step, float far) {
    std::vector<float> lines;
    for (float v = lo - near; v < hi + near; v += step) lines.push_back(v);
    lines.push_back(hi + near);
    std::vector<float> before, after;
    for (float s = step * 1.3f, v = lo - near - s; v > lo - far; s *= 1.3f, v -= s) before.push_back(v);
    for (float s = step * 1.3f, v = hi + near + s; v < hi + far; s *= 1.3f, v += s) after.push_back(v);
    before.push_back(lo - far);
    after.push_back(hi + far);
    std::reverse(before.begin(), before.end());
    before.insert(before.end(), lines.begin(), lines.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

// A grid's vectors at their final size: these sheets are the biggest meshes of a level,
// and growing them by doubling would leave up to half of each unused.
void reserveGrid(MeshData& m, std::size_t nx, std::size_t nz) {
    if (nx < 2 || nz < 2) return;
    m.positions.reserve(nx * nz);
    m.normals.reserve(nx * nz);
    m.uvs.reserve(nx * nz);
    m.indices.reserve((nx - 1) * (nz - 1) * 6);
}

// Everything a scenery builds around one course.
class Site {
public:
    static constexpr float kNear = 70.0f;   // fine ground this far around the fairway
    static constexpr float kFar = 700.0f;   // the ground reaches this far (the camera sees 300)
    static constexpr float kMargin = 3.0f;  // decoration keeps this far from the fairway
    static constexpr float kClearOfTee = 8.0f;  // tall decoration keeps this far from the spawn

    Site(World& world, GameObject& root, const CourseFootprint& course, unsigned seed)
        : world_(world), root_(root), course_(course), dice_(seed), seed_(seed),
          base_(course.lowest() - kBaseDepth), taken_(course.decor()) {}

    World& world() { return world_; }
    GameObject& root() { return root_; }
    const CourseFootprint& course() const { return course_; }
    Dice& dice() { return dice_; }
    unsigned seed() const { return seed_; }
    // Just under the course's lowest floor, where its walls end.
    float base() const { return base_; }
    glm::vec2 centre() const { return (course_.min() + course_.max()) * 0.5f; }

    std::function<float(glm::vec2)> relief = [](glm::vec2) { return 0.0f; };
    float water = -1e9f;  // the surface relative to base; below kLowBand: no water
    bool hasWater() const { return water > kLowBand; }
    float heightAt(glm::vec2 p) const { return base_ + groundAt(p); }
    // The relief, dipping under the course's own water so no ground shows through it.
    float groundAt(glm::vec2 p) const {
        float r = relief(p);
        for (const CourseFootprint::Pool& pool : course_.water()) {
            float outside = glm::length(glm::max(glm::max(pool.min - p, p - pool.max), glm::vec2(0.0f)));
            float under = pool.y - 0.5f - base_;
            if (r > under) r = glm::mix(under, r, glm::smoothstep(0.0f, 3.0f, outside));
        }
        return r;
    }
    float waterLevel() const { return base_ + water; }

    void ground(const Palette& palette) {
        auto mesh = std::make_shared<MeshData>();
        std::vector<float> xs = gridLines(course_.min().x, course_.max().x, kNear, 2.0f, kFar);
        std::vector<float> zs = gridLines(course_.min().y, course_.max().y, kNear, 2.0f, kFar);
        const int nx = static_cast<int>(xs.size()), nz = static_cast<int>(zs.size());
        reserveGrid(*mesh, xs.size(), zs.size());
        for (int j = 0; j < nz; ++j)
            for (int i = 0; i < nx; ++i) {
                glm::vec2 p(xs[static_cast<std::size_t>(i)], zs[static_cast<std::size_t>(j)]);
                float r = groundAt(p);
                const float e = 0.5f;
                glm::vec3 n = glm::normalize(glm::vec3(groundAt(p - glm::vec2(e, 0)) - groundAt(p + glm::vec2(e, 0)), 2.0f * e,
                                                       groundAt(p - glm::vec2(0, e)) - groundAt(p + glm::vec2(0, e))));
                mesh->positions.push_back({p.x, base_ + r, p.y});
                mesh->normals.push_back(n);
                float patch = 0.65f * noise(p / 11.0f, seed_ + 7) + 0.35f * noise(p / 3.5f, seed_ + 9);
                mesh->uvs.push_back({patch * 0.9f + 0.05f, band(r)});
            }
        for (int j = 0; j + 1 < nz; ++j)
            for (int i = 0; i + 1 < nx; ++i) {
                auto k = [&](int a, int b) { return static_cast<std::uint32_t>(b * nx + a); };
                // Wound so cross(b - a, c - a) points up.
                mesh->indices.insert(mesh->indices.end(), {k(i, j), k(i, j + 1), k(i + 1, j + 1), k(i, j), k(i + 1, j + 1), k(i + 1, j)});
            }
        Material m;
        m.texture = paletteImage(palette);
        m.castShadows = false;  // a sheet this size would stretch the shadow map thin
        part("Ground", mesh, m, glm::vec3(0.0f));
    }

    // A water sheet over the whole ground at the water level: the ground above it hides it.
    void waterSheet(glm::vec4 colour) {
        auto mesh = std::make_shared<MeshData>();
        std::vector<float> xs = gridLines(course_.min().x, course_.max().x, kNear, 1.5f, kFar);
        std::vector<float> zs = gridLines(course_.min().y, course_.max().y, kNear, 1.5f, kFar);
        const int nx = static_cast<int>(xs.size()), nz = static_cast<int>(zs.size());
        reserveGrid(*mesh, xs.size(), zs.size());
        for (int j = 0; j < nz; ++j)
            for (int i = 0; i < nx; ++i) {
                mesh->positions.push_back({xs[static_cast<std::size_t>(i)], 0.0f, zs[static_cast<std::size_t>(j)]});
                mesh->normals.push_back({0, 1, 0});
                mesh->uvs.push_back({0, 0});
            }
        for (int j = 0; j + 1 < nz; ++j)
            for (int i = 0; i + 1 < nx; ++i) {
                auto k = [&](int a, int b) { return static_cast<std::uint32_t>(b * nx + a); };
                mesh->indices.insert(mesh->indices.end(), {k(i, j), k(i, j + 1), k(i + 1, j + 1), k(i, j), k(i + 1, j + 1), k(i + 1, j)});
            }
        Material m = Looks::water();
        m.color = colour;
        part("Water", mesh, m, {0.0f, waterLevel(), 0.0f});
    }

    enum class Where { Land, Shore, Water };
    struct Rule {
        const char* kind;
        int count;
        float sizeLo, sizeHi;
        float nearest, farthest;  // distance band from the fairway
        Where where = Where::Land;
        bool facesCourse = false;
        float spacing = 1.5f;  // from other decoration, times the size
    };

    // Scatters decoration by the rule; a point is kept only off the fairway by the margin,
    // off the course's water, and where the ground suits the kind.
    void scatter(const Rule& rule, const std::function<bool(glm::vec2)>& allowed = {}) {
        glm::vec2 lo = course_.min() - rule.farthest, hi = course_.max() + rule.farthest;
        int placed = 0;
        for (int attempt = 0; attempt < rule.count * 40 && placed < rule.count; ++attempt) {
            glm::vec2 p(dice_.next(lo.x, hi.x), dice_.next(lo.y, hi.y));
            float size = dice_.next(rule.sizeLo, rule.sizeHi);
            float d = course_.distance(p);
            if (d < std::max(rule.nearest, kMargin + size) || d > rule.farthest) continue;
            if (course_.inWater(p) || (allowed && !allowed(p))) continue;
            // Nothing tall between the play camera and the ball as the hole begins.
            bool low = lowKind(rule.kind) && size <= 1.0f;
            if (course_.spawn() && !low && glm::distance(p, *course_.spawn()) < kClearOfTee + 2.0f * size)
                continue;
            float h = heightAt(p);
            if (hasWater()) {
                float above = h - waterLevel();
                if (rule.where == Where::Land && above < 0.3f) continue;
                if (rule.where == Where::Shore && (above < -0.45f || above > 0.15f)) continue;
                if (rule.where == Where::Water && above > -0.5f) continue;
            }
            bool crowded = std::any_of(taken_.begin(), taken_.end(), [&](const glm::vec3& t) {
                return glm::distance(glm::vec2(t.x, t.y), p) < rule.spacing * std::max(size, t.z);
            });
            if (crowded) continue;
            float yaw = dice_.next(0.0f, 360.0f);
            if (rule.facesCourse) {
                const float e = 1.0f;
                glm::vec2 towards(course_.distance(p - glm::vec2(e, 0)) - course_.distance(p + glm::vec2(e, 0)),
                                  course_.distance(p - glm::vec2(0, e)) - course_.distance(p + glm::vec2(0, e)));
                if (glm::length(towards) > 1e-4f) yaw = glm::degrees(std::atan2(towards.x, towards.y));
            }
            float y = rule.where == Where::Water ? waterLevel() : h;
            GameObject& piece = buildDecor(world_, root_, rule.kind, {p.x, y, p.y}, size, yaw);
            // Far pieces cast no shadow: the shadow map then covers the course finely.
            if (d > 14.0f) noShadows(piece);
            taken_.push_back({p.x, p.y, size});
            ++placed;
        }
    }

    GameObject& part(const char* name, MeshHandle mesh, const Material& m, glm::vec3 at) {
        GameObject& o = world_.createObject(name, &root_);
        o.transform().setLocalPosition(at);
        o.addComponent<MeshFilter>(std::move(mesh));
        o.addComponent<MeshRenderer>(m);
        return o;
    }

private:
    static bool lowKind(const std::string& kind) {
        static const char* const low[] = {"flowers", "bush", "rock", "lilypads", "jetty", "boat", "towel", "shell"};
        return std::any_of(std::begin(low), std::end(low), [&](const char* k) { return kind == k; });
    }
    static void noShadows(GameObject& o) {
        if (auto* r = o.getComponent<MeshRenderer>()) r->material.castShadows = false;
        for (GameObject* c : o.children()) noShadows(*c);
    }

    World& world_;
    GameObject& root_;
    const CourseFootprint& course_;
    Dice dice_;
    unsigned seed_;
    float base_;
    std::vector<glm::vec3> taken_;  // x, z and size of what stands already
};

glm::vec3 mixAll(float t, std::initializer_list<std::pair<float, glm::vec3>> stops) {
    auto it = stops.begin();
    if (t <= it->first) return it->second;
    for (auto prev = it++; it != stops.end(); prev = it++)
        if (t <= it->first) return glm::mix(prev->second, it->second, (t - prev->first) / (it->first - prev->first));
    return (stops.end() - 1)->second;
}

// --- grass: a meadow with rolling hills, trees, rocks and flowers under a soft blue sky.
const Mood kGrassMood{{0.58f, 0.80f, 0.97f, 1.0f}, {-0.4f, -1.0f, 0.55f}, {1.0f, 0.97f, 0.90f}, 1.0f,
                      {0.40f, 0.44f, 0.52f},        {1.0f, 1.0f, 1.0f},   {0.62f, 0.42f, 0.24f},
                      {60.0f, 240.0f}};

void grassland(Site& site) {
    unsigned seed = site.seed();
    site.relief = [&site, seed](glm::vec2 p) {
        float d = site.course().distance(p);
        return glm::smoothstep(6.0f, 45.0f, d) * (0.6f + 7.0f * fbm(p, seed)) + 0.25f * noise(p / 3.0f, seed + 3) *
                                                                                 glm::smoothstep(3.0f, 8.0f, d);
    };
    site.ground([](float r, float patch) {
        glm::vec3 grass = mixAll(patch, {{0.0f, {0.20f, 0.40f, 0.15f}}, {0.5f, {0.27f, 0.47f, 0.18f}}, {1.0f, {0.33f, 0.52f, 0.20f}}});
        return glm::mix(grass, glm::vec3(0.24f, 0.38f, 0.16f), glm::smoothstep(2.0f, 8.0f, r));
    });
    using W = Site::Where;
    site.scatter({"flowers", 70, 0.8f, 1.4f, 3.0f, 25.0f, W::Land, false, 1.2f});
    site.scatter({"bush", 45, 0.8f, 1.4f, 3.5f, 30.0f});
    site.scatter({"tree", 70, 0.9f, 1.7f, 5.0f, 65.0f});
    site.scatter({"pine", 40, 1.0f, 1.9f, 12.0f, 70.0f});
    site.scatter({"rock", 30, 0.4f, 1.4f, 3.5f, 50.0f});
}

// --- water: the course stands in a lake with reeds and lily pads; shores with jetties,
// trees and a boat or two.
const Mood kWaterMood{{0.66f, 0.85f, 0.98f, 1.0f}, {-0.55f, -1.0f, 0.35f}, {1.0f, 0.98f, 0.94f}, 1.0f,
                      {0.38f, 0.45f, 0.55f},        {0.92f, 1.0f, 0.96f}, {0.80f, 0.80f, 0.78f},
                      {70.0f, 260.0f},
                      {0.16f, 0.46f, 0.62f, 0.78f}, 0.16f};

void lakes(Site& site) {
    unsigned seed = site.seed();
    site.water = surfaceRise(site.course(), kWaterMood);
    site.relief = [&site, seed](glm::vec2 p) {
        float d = site.course().distance(p);
        float shore = 10.0f + 9.0f * noise(p / 16.0f, seed + 5);
        float bed = -1.6f + 0.5f * noise(p / 6.0f, seed + 6);
        // The bed climbs out of the water at about `shore` and levels off as a meadow.
        float land = std::max(0.66f, site.water + 0.5f) + glm::smoothstep(4.0f, 40.0f, d - shore) * 6.0f * fbm(p, seed);
        return std::min(bed + std::max(d - shore + 4.0f, 0.0f) * 0.45f, land);
    };
    site.ground([w = site.water](float r, float patch) {
        glm::vec3 grass = glm::mix(glm::vec3(0.24f, 0.46f, 0.18f), glm::vec3(0.32f, 0.54f, 0.22f), patch);
        return mixAll(r - w, {{-1.6f, {0.12f, 0.30f, 0.30f}},
                              {-0.6f, {0.36f, 0.46f, 0.34f}},
                              {-0.05f, {0.70f, 0.66f, 0.48f}},
                              {0.12f, {0.74f, 0.68f, 0.50f}},
                              {0.35f, {0.42f, 0.52f, 0.26f}},
                              {0.6f, grass}});
    });
    site.waterSheet(kWaterMood.water);
    using W = Site::Where;
    site.scatter({"jetty", 3, 0.9f, 1.1f, 6.0f, 40.0f, W::Shore, true, 4.0f});
    site.scatter({"reeds", 45, 0.8f, 1.3f, 3.0f, 40.0f, W::Shore, false, 1.0f});
    site.scatter({"lilypads", 30, 0.7f, 1.3f, 3.0f, 25.0f, W::Water, false, 1.6f});
    site.scatter({"boat", 3, 0.9f, 1.2f, 5.0f, 25.0f, W::Water, false, 4.0f});
    site.scatter({"tree", 60, 0.9f, 1.6f, 8.0f, 65.0f});
    site.scatter({"pine", 30, 1.0f, 1.8f, 14.0f, 70.0f});
    site.scatter({"bush", 25, 0.8f, 1.3f, 8.0f, 40.0f});
    site.scatter({"rock", 18, 0.5f, 1.2f, 6.0f, 40.0f, W::Shore});
    site.scatter({"flowers", 20, 0.8f, 1.3f, 8.0f, 35.0f});
}

// --- desert: sand and dunes, cacti, rocks and red mesas under a warm sky and a low sun.
const Mood kDesertMood{{0.99f, 0.85f, 0.64f, 1.0f}, {-0.75f, -0.7f, 0.35f}, {1.0f, 0.90f, 0.74f}, 1.05f,
                       {0.46f, 0.40f, 0.36f},        {1.0f, 0.93f, 0.64f},  {0.80f, 0.46f, 0.30f},
                       {45.0f, 220.0f}};

void desert(Site& site) {
    unsigned seed = site.seed();
    site.relief = [&site, seed](glm::vec2 p) {
        float d = site.course().distance(p);
        // Dune ridges: folded noise, sharper crests, stretched across the wind.
        glm::vec2 q(p.x * 0.8f + p.y * 0.35f, p.y * 1.2f - p.x * 0.2f);
        float ridge = 1.0f - std::abs(2.0f * noise(q / 13.0f, seed + 4) - 1.0f);
        float dunes = ridge * ridge * 3.2f + 2.5f * fbm(p, seed);
        return glm::smoothstep(5.0f, 30.0f, d) * dunes;
    };
    site.ground([](float r, float patch) {
        glm::vec3 sand = glm::mix(glm::vec3(0.70f, 0.53f, 0.33f), glm::vec3(0.76f, 0.59f, 0.37f), patch);
        return mixAll(r, {{0.0f, sand * 0.95f}, {1.5f, sand}, {4.0f, glm::vec3(0.82f, 0.65f, 0.42f)}});
    });
    using W = Site::Where;
    site.scatter({"mesa", 14, 1.5f, 3.5f, 35.0f, 95.0f, W::Land, false, 5.0f});
    site.scatter({"cactus", 60, 0.7f, 1.5f, 3.5f, 45.0f, W::Land, false, 2.0f});
    site.scatter({"rock", 30, 0.5f, 1.8f, 3.5f, 50.0f});
    site.scatter({"rock", 40, 0.25f, 0.5f, 3.0f, 16.0f, W::Land, false, 2.0f});
    site.scatter({"dune", 8, 0.8f, 1.5f, 12.0f, 40.0f, W::Land, false, 5.0f});
    site.scatter({"bush", 10, 0.5f, 0.8f, 4.0f, 30.0f});
}

// --- beach: sand with palms, umbrellas and towels along a sea with a shoreline.
const Mood kBeachMood{{0.48f, 0.78f, 0.99f, 1.0f}, {-0.3f, -1.0f, 0.45f}, {1.0f, 0.98f, 0.92f}, 1.08f,
                      {0.42f, 0.47f, 0.55f},        {0.86f, 0.92f, 0.80f}, {0.70f, 0.58f, 0.38f},
                      {70.0f, 260.0f},
                      {0.08f, 0.56f, 0.72f, 0.72f}, 0.1f};

void beach(Site& site) {
    unsigned seed = site.seed();
    const CourseFootprint& c = site.course();
    // The sea lies on the side of the course's largest water, else towards +x.
    glm::vec2 side(1.0f, 0.0f);
    float biggest = 0.0f;
    for (const CourseFootprint::Pool& pool : c.water()) {
        const glm::vec2 lo = pool.min, hi = pool.max;
        float area = (hi.x - lo.x) * (hi.y - lo.y);
        if (area <= biggest) continue;
        biggest = area;
        glm::vec2 offset = (lo + hi) * 0.5f - site.centre();
        if (std::abs(offset.x) >= std::abs(offset.y))
            side = {offset.x >= 0.0f ? 1.0f : -1.0f, 0.0f};
        else
            side = {0.0f, offset.y >= 0.0f ? 1.0f : -1.0f};
    }
    // The shore begins past the course and any of its water on that side.
    auto reach = [&](glm::vec2 lo, glm::vec2 hi) { return std::max(glm::dot(lo, side), glm::dot(hi, side)); };
    float start = reach(c.min(), c.max());
    for (const CourseFootprint::Pool& pool : c.water()) start = std::max(start, reach(pool.min, pool.max));
    site.water = surfaceRise(site.course(), kBeachMood);
    site.relief = [&site, seed, side, start](glm::vec2 p) {
        float s = glm::dot(p, side) - start;  // past the course towards the sea
        float along = glm::dot(p, glm::vec2(-side.y, side.x));
        float shore = 7.0f + 4.0f * noise(glm::vec2(along / 14.0f, 0.5f), seed + 8);
        float d = site.course().distance(p);
        // Under the course the sand may lie low (even under the water: the course hides it);
        // a few units out it stands clear of the water, and higher inland.
        const float w = site.water;
        float under = w < 0.25f ? 0.3f : std::min(w - 0.1f, 0.3f);
        float land = glm::mix(under, std::max(w + 0.3f, 0.6f), glm::smoothstep(1.5f, 5.0f, d)) + glm::smoothstep(10.0f, 50.0f, d) * 4.0f * fbm(p, seed) * glm::smoothstep(0.0f, -20.0f, s);
        float sea = w + 0.5f - std::max(s - shore, 0.0f) * 0.16f;
        return std::max(std::min(land, sea), -4.5f);
    };
    site.ground([w = site.water](float r, float patch) {
        glm::vec3 dry = glm::mix(glm::vec3(0.70f, 0.62f, 0.45f), glm::vec3(0.75f, 0.67f, 0.49f), patch);
        return mixAll(r - w, {{-4.0f, {0.05f, 0.34f, 0.48f}},
                              {-1.5f, {0.20f, 0.60f, 0.66f}},
                              {-0.4f, {0.70f, 0.80f, 0.66f}},
                              {-0.02f, {0.56f, 0.50f, 0.37f}},
                              {0.02f, {0.86f, 0.86f, 0.84f}},
                              {0.07f, {0.86f, 0.86f, 0.84f}},
                              {0.12f, {0.60f, 0.53f, 0.39f}},
                              {0.3f, dry},
                              {2.0f, dry},
                              {3.0f, {0.42f, 0.52f, 0.28f}}});
    });
    site.waterSheet(kBeachMood.water);
    auto landward = [side, start](float from, float to) {
        return [side, start, from, to](glm::vec2 p) {
            float s = glm::dot(p, side) - start;
            return s >= from && s <= to;
        };
    };
    using W = Site::Where;
    site.scatter({"lighthouse", 1, 1.4f, 1.6f, 25.0f, 60.0f, W::Land, false, 5.0f}, landward(-30.0f, 12.0f));
    site.scatter({"umbrella", 14, 0.9f, 1.1f, 3.5f, 30.0f, W::Land, false, 2.5f}, landward(-14.0f, 10.0f));
    site.scatter({"towel", 14, 0.9f, 1.1f, 3.5f, 30.0f, W::Land, false, 1.8f}, landward(-14.0f, 10.0f));
    site.scatter({"sandcastle", 4, 0.8f, 1.2f, 4.0f, 25.0f, W::Land, false, 3.0f}, landward(-6.0f, 10.0f));
    site.scatter({"shell", 20, 0.7f, 1.2f, 3.0f, 25.0f, W::Land, false, 1.0f}, landward(-6.0f, 12.0f));
    site.scatter({"palm", 60, 0.9f, 1.5f, 4.0f, 65.0f, W::Land, false, 2.2f}, landward(-80.0f, 3.0f));
    site.scatter({"boat", 3, 1.0f, 1.3f, 12.0f, 45.0f, W::Water, false, 6.0f});
    site.scatter({"bush", 20, 0.7f, 1.2f, 10.0f, 50.0f}, landward(-80.0f, -8.0f));
}

// The course this scenery is built around: the last "P<n>(Clone)" root with a floor.
GameObject* playedCourse(World& world) {
    GameObject* found = nullptr;
    for (GameObject* root : world.roots())
        if (root && names::isCourseInstance(root->name()) && root->find(kCourseFloor)) found = root;
    return found;
}

void recolour(GameObject* course, const Mood& mood, const CourseFootprint& footprint) {
    if (!course) return;
    if (GameObject* floor = course->find(kCourseFloor))
        if (auto* r = floor->getComponent<MeshRenderer>()) r->material.color = glm::vec4(mood.fairway, 1.0f);
    if (GameObject* walls = course->find(kCourseWalls))
        if (auto* r = walls->getComponent<MeshRenderer>()) r->material.color = glm::vec4(mood.border, 1.0f);
    if (mood.water.a <= 0.0f) return;
    // Water at the scenery's own surface is drawn by the scenery's sheet: two would show.
    const float surface = footprint.lowest() - kBaseDepth + surfaceRise(footprint, mood);
    for (GameObject* child : course->children())
        if (child->name().rfind(kCourseWaterPrefix, 0) == 0)
            if (auto* r = child->getComponent<MeshRenderer>()) {
                r->material.color = mood.water;
                if (std::abs(child->transform().position().y - surface) < 0.02f) r->setEnabled(false);
            }
}

struct Scenery {
    const char* resource;
    const Mood* mood;
    void (*build)(Site&);
    unsigned seed;
};

const Scenery kSceneries[] = {
    {names::kSceneryGrass, &kGrassMood, grassland, 11},
    {names::kSceneryWater, &kWaterMood, lakes, 23},
    {names::kSceneryDesert, &kDesertMood, desert, 37},
    {names::kSceneryBeach, &kBeachMood, beach, 41},
};

}  // namespace

void buildScenery(World& world, GameObject& root, int index, const CourseFootprint& course) {
    const Scenery& s = kSceneries[std::clamp(index, 1, 4) - 1];
    root.addComponent<SceneryMood>().mood = *s.mood;
    Site site(world, root, course, s.seed);
    s.build(site);
}

void registerSceneries(World& world) {
    for (int i = 1; i <= 4; ++i)
        world.resources().add(kSceneries[i - 1].resource, [i](World& w, GameObject& root) {
            GameObject* course = playedCourse(w);
            CourseFootprint footprint = course ? CourseFootprint::of(*course) : CourseFootprint();
            recolour(course, *kSceneries[i - 1].mood, footprint);
            buildScenery(w, root, i, footprint);
        });
}

}  // namespace hoyo

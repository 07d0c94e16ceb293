/*
 * Reduces a built course to a flat map that can be asked how far a point on x/z lies from the
 * fairway and whether it falls in water. The static of() collects world points from the course's
 * children and passes the floor and pools to the constructor, which fills the distance grid; only
 * then does it correct the lowest height and add decor and spawn. The queries read this stored
 * copy, so objects moved afterwards do not change the answers.
 */
#include "scenes/CourseFootprint.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/GameNames.h"
#include "platform/engine/GameObject.h"
#include "platform/render/MeshFilter.h"

namespace hoyo {
namespace {

// Names the course builder gives its objects.
using names::kCourseDecor, names::kCourseFloor, names::kCourseSpawn, names::kCourseWalls, names::kCourseWaterPrefix;
constexpr float kWallFoot = 0.6f;  // how far the course builder's walls reach below the lowest floor

// Gives an empty list for an object without a mesh; the callers notice that by an empty floor or
// by bounds still at their starting values.
std::vector<glm::vec3> worldPoints(const GameObject& o) {
    std::vector<glm::vec3> out;
    const auto* filter = o.getComponent<MeshFilter>();
    if (!filter || !filter->mesh) return out;
    glm::mat4 m = o.transform().localToWorldMatrix();
    out.reserve(filter->mesh->positions.size());
    for (const glm::vec3& p : filter->mesh->positions) out.push_back(glm::vec3(m * glm::vec4(p, 1.0f)));
    return out;
}

}  // namespace

// One point at the origin makes a rectangle of no size, and with 60 units of reach on either side
// a grid of 121 by 121 cells.
CourseFootprint::CourseFootprint() : CourseFootprint({glm::vec3(0.0f)}, {}) {}

CourseFootprint CourseFootprint::of(const GameObject& course) {
    std::vector<glm::vec3> floor;
    std::vector<Pool> water;
    for (const GameObject* child : course.children()) {
        if (child->name() == kCourseFloor) {
            auto points = worldPoints(*child);
            floor.insert(floor.end(), points.begin(), points.end());
        } else if (child->name().rfind(kCourseWaterPrefix, 0) == 0) {
            // The bounds start inverted so that the first point sets both corners. A surface
            // without points stays inverted and is dropped by the test below. The height comes
            // from the object's position, not from its vertices.
            Pool pool{glm::vec2(1e9f), glm::vec2(-1e9f), child->transform().position().y};
            for (const glm::vec3& p : worldPoints(*child)) {
                pool.min = glm::min(pool.min, glm::vec2(p.x, p.z));
                pool.max = glm::max(pool.max, glm::vec2(p.x, p.z));
            }
            if (pool.min.x <= pool.max.x) water.push_back(pool);
        }
    }
    // Without floor points the grid is laid around the course's root.
    if (floor.empty()) floor.push_back(course.transform().position());
    CourseFootprint footprint(floor, std::move(water));
    // The floor's points include the skirts of open edges, which hang below it; the walls
    // reach down exactly kWallFoot below the lowest floor.
    if (const GameObject* walls = course.find(kCourseWalls)) {
        float foot = 1e9f;
        for (const glm::vec3& p : worldPoints(*walls)) foot = std::min(foot, p.y);
        // Skirts at -0.8 and walls reaching down to -0.9 give max(-0.8, -0.3), so the lowest floor
        // becomes -0.3. A foot still at 1e9 means the walls gave no points.
        if (foot < 1e8f) footprint.lowest_ = std::max(footprint.lowest_, foot + kWallFoot);
    }
    if (const GameObject* decor = course.find(kCourseDecor))
        for (const GameObject* piece : decor->children()) {
            glm::vec3 at = piece->transform().position();
            footprint.decor_.push_back({at.x, at.z, piece->transform().localScale().x});
        }
    if (const GameObject* spawn = course.find(kCourseSpawn)) {
        glm::vec3 at = spawn->transform().position();
        footprint.spawn_ = glm::vec2(at.x, at.z);
    }
    return footprint;
}

CourseFootprint::CourseFootprint(const std::vector<glm::vec3>& floor, std::vector<Pool> water)
    : water_(std::move(water)) {
    min_ = glm::vec2(1e9f);
    max_ = glm::vec2(-1e9f);
    lowest_ = 1e9f;
    for (const glm::vec3& p : floor) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
        min_ = glm::min(min_, glm::vec2(p.x, p.z));
        max_ = glm::max(max_, glm::vec2(p.x, p.z));
        lowest_ = std::min(lowest_, p.y);
    }
    // No finite point was found, so the rectangle collapses onto the origin; bounds of 1e9 would
    // ruin the grid size computed next.
    if (min_.x > max_.x) min_ = max_ = glm::vec2(0.0f), lowest_ = 0.0f;

    origin_ = glm::floor(min_ - kReach);
    // The extra column gives distance() a right-hand neighbour to blend with. A floor from x -2.5
    // to 7.2 starts the grid at -63 and needs ceil(130.2) + 1 = 132 columns.
    width_ = static_cast<int>(std::ceil((max_.x + kReach - origin_.x) / kCell)) + 1;
    height_ = static_cast<int>(std::ceil((max_.y + kReach - origin_.y) / kCell)) + 1;
    const float far = 1e6f;
    field_.assign(static_cast<std::size_t>(width_ * height_), far);
    auto at = [&](int x, int z) -> float& { return field_[static_cast<std::size_t>(z * width_ + x)]; };
    for (const glm::vec3& p : floor) {
        if (!std::isfinite(p.x) || !std::isfinite(p.z)) continue;
        int x = static_cast<int>((p.x - origin_.x) / kCell), z = static_cast<int>((p.z - origin_.y) / kCell);
        if (x >= 0 && z >= 0 && x < width_ && z < height_) at(x, z) = 0.0f;
    }
    // Two chamfer passes: near enough to true distance for placing scenery.
    const float d1 = kCell, d2 = kCell * 1.41421356f;
    // This pass carries distances towards higher z, reading neighbours it has already settled, and
    // the next one runs backwards with the other four. A cell three across and one down from the
    // floor gets 2 + 1.414 = 3.414, where the true distance is 3.162.
    for (int z = 0; z < height_; ++z)
        for (int x = 0; x < width_; ++x) {
            float& v = at(x, z);
            if (x > 0) v = std::min(v, at(x - 1, z) + d1);
            if (z > 0) v = std::min(v, at(x, z - 1) + d1);
            if (x > 0 && z > 0) v = std::min(v, at(x - 1, z - 1) + d2);
            if (x + 1 < width_ && z > 0) v = std::min(v, at(x + 1, z - 1) + d2);
        }
    for (int z = height_ - 1; z >= 0; --z)
        for (int x = width_ - 1; x >= 0; --x) {
            float& v = at(x, z);
            if (x + 1 < width_) v = std::min(v, at(x + 1, z) + d1);
            if (z + 1 < height_) v = std::min(v, at(x, z + 1) + d1);
            if (x + 1 < width_ && z + 1 < height_) v = std::min(v, at(x + 1, z + 1) + d2);
            if (x > 0 && z + 1 < height_) v = std::min(v, at(x - 1, z + 1) + d2);
        }
}

float CourseFootprint::distance(glm::vec2 p) const {
    glm::vec2 outside = glm::max(glm::max(min_ - p, p - max_), glm::vec2(0.0f));
    float toRectangle = glm::length(outside);
    float gx = (p.x - origin_.x) / kCell, gz = (p.y - origin_.y) / kCell;
    // Cell width_ - 1 is excluded because the blend reads x + 1, and likewise for z. Written as a
    // negation, the test also turns away NaN before the casts to int.
    if (!(gx >= 0.0f && gz >= 0.0f && gx < static_cast<float>(width_ - 1) && gz < static_cast<float>(height_ - 1)))
        return toRectangle;
    int x = static_cast<int>(gx), z = static_cast<int>(gz);
    float fx = gx - static_cast<float>(x), fz = gz - static_cast<float>(z);
    auto v = [&](int i, int j) { return field_[static_cast<std::size_t>(j * width_ + i)]; };
    // Between corners holding 2 and 3, a quarter of the way along, d is 2.25; the result is then
    // 1.25 unless the rectangle is farther off.
    float d = glm::mix(glm::mix(v(x, z), v(x + 1, z), fx), glm::mix(v(x, z + 1), v(x + 1, z + 1), fx), fz);
    // A cell counts as fairway wherever in it the floor lies: take off the cell's reach.
    return std::max(std::max(d - kCell, 0.0f), toRectangle);
}

bool CourseFootprint::inWater(glm::vec2 p) const {
    // Edges count as water, and p.y is the world's z. A course without pools answers false.
    return std::any_of(water_.begin(), water_.end(), [&](const auto& w) {
        return p.x >= w.min.x && p.x <= w.max.x && p.y >= w.min.y && p.y <= w.max.y;
    });
}

}  // namespace hoyo

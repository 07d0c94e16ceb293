/*
 * Measures how far a ball must travel over open floor to reach the hole, going round obstacles.
 * The constructor samples the floor on a square grid, marks the blocked samples, then spreads
 * distances outward from the hole with Dijkstra's algorithm. Lookups afterwards only read that
 * grid: one gives the distance at a point, the other walks downhill towards the hole. Samples the
 * spread never reached keep kOff.
 */
#include "DistanceField.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "courses/CourseGeometry.h"

namespace hoyo {

DistanceField::DistanceField(const CourseData& course, float cell) : cell_(cell) {
    CourseGeometry geometry(course);
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : geometry.floor().positions) {
        lo = glm::min(lo, glm::vec2(p.x, p.z));
        hi = glm::max(hi, glm::vec2(p.x, p.z));
    }
    origin_ = lo;
    // The extra one counts the sample at the far edge: 1.0 wide with 0.3 cells gives ceil(3.33) +
    // 1 = 5 columns.
    columns_ = static_cast<int>(std::ceil((hi.x - lo.x) / cell)) + 1;
    rows_ = static_cast<int>(std::ceil((hi.y - lo.y) / cell)) + 1;
    std::vector<char> open(static_cast<std::size_t>(columns_ * rows_), 0);
    const float margin = 0.12f;  // the ball cannot pass closer to an obstacle than its radius
    for (int i = 0; i < columns_; ++i)
        for (int j = 0; j < rows_; ++j) {
            glm::vec2 p = origin_ + glm::vec2(i, j) * cell;
            bool walkable = geometry.heightAt(p).has_value();
            for (const CourseObstacle& o : course.obstacles) {
                glm::vec2 d = p - glm::vec2(o.position.x, o.position.z);
                float yaw = glm::radians(o.yaw);
                // Turns the offset into the obstacle's own axes, so the tests below can use its
                // plain half sizes. At yaw 90 an offset of (1, 0) becomes (0, 1) and is measured
                // against size.z.
                glm::vec2 local(d.x * std::cos(yaw) - d.y * std::sin(yaw), d.x * std::sin(yaw) + d.y * std::cos(yaw));
                bool inside = false;
                switch (o.shape) {
                    case CourseObstacle::Shape::Box:
                        inside = std::abs(local.x) < o.size.x * 0.5f + margin && std::abs(local.y) < o.size.z * 0.5f + margin;
                        break;
                    case CourseObstacle::Shape::Cylinder:
                    case CourseObstacle::Shape::Bumper:
                        inside = glm::length(d) < o.size.x * 0.5f + margin;
                        break;
                    case CourseObstacle::Shape::Tunnel: {
                        // Only its side walls block; the ball rolls through the inside.
                        float across = std::abs(local.x);
                        // With size.x 0.6 and walls 0.05 thick, across is blocked between 0.18 and
                        // 0.47.
                        inside = std::abs(local.y) < o.size.z * 0.5f + margin && across > o.size.x * 0.5f - margin &&
                                 across < o.size.x * 0.5f + course.wallThickness + margin;
                        break;
                    }
                    case CourseObstacle::Shape::Arc: {
                        glm::vec2 c = p - o.centre;
                        float angle = glm::degrees(std::atan2(c.x, c.y));
                        // Degrees past the arc's start, wrapped into 0 to 360 so arcs may cross
                        // the wrap: a0 = 350 and angle = 10 give 20.
                        float from = std::fmod(angle - o.a0 + 720.0f, 360.0f);
                        float slack = glm::degrees(margin / std::max(o.r, 0.05f));
                        // The margin widens the band and, as an angle, both ends; values just
                        // under 360 lie shortly before the start.
                        inside = std::abs(glm::length(c) - o.r) < o.thickness * 0.5f + margin &&
                                 (from <= o.a1 - o.a0 + slack || from >= 360.0f - slack);
                        break;
                    }
                }
                if (inside) walkable = false;
            }
            open[static_cast<std::size_t>(index(i, j))] = walkable;
        }
    distance_.assign(open.size(), kOff);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    glm::vec2 hole(course.hole.x, course.hole.z);
    int hi0 = static_cast<int>(std::round((hole.x - origin_.x) / cell));
    int hj0 = static_cast<int>(std::round((hole.y - origin_.y) / cell));
    if (hi0 >= 0 && hi0 < columns_ && hj0 >= 0 && hj0 < rows_) {
        // The hole is seeded without consulting open, so the spread starts even if its own sample
        // is blocked.
        distance_[static_cast<std::size_t>(index(hi0, hj0))] = 0.0f;
        queue.push({0.0f, index(hi0, hj0)});
    }
    const int di[] = {1, -1, 0, 0, 1, 1, -1, -1};
    const int dj[] = {0, 0, 1, -1, 1, -1, 1, -1};
    while (!queue.empty()) {
        auto [d, k] = queue.top();
        queue.pop();
        // A sample is queued again whenever its distance drops; this skips the outdated entries.
        if (d > distance_[static_cast<std::size_t>(k)]) continue;
        // Undoes index(), so both must agree on the layout: columns of rows_ samples.
        int i = k / rows_, j = k % rows_;
        for (int n = 0; n < 8; ++n) {
            int ni = i + di[n], nj = j + dj[n];
            if (ni < 0 || nj < 0 || ni >= columns_ || nj >= rows_) continue;
            int nk = index(ni, nj);
            if (!open[static_cast<std::size_t>(nk)]) continue;
            // The first four directions are straight, the rest diagonal.
            float step = n < 4 ? cell : cell * 1.41421356f;
            if (d + step < distance_[static_cast<std::size_t>(nk)]) {
                distance_[static_cast<std::size_t>(nk)] = d + step;
                queue.push({d + step, nk});
            }
        }
    }
}

float DistanceField::at(glm::vec2 xz) const {
    int i = static_cast<int>(std::round((xz.x - origin_.x) / cell_));
    int j = static_cast<int>(std::round((xz.y - origin_.y) / cell_));
    if (i < 0 || j < 0 || i >= columns_ || j >= rows_) return kOff;
    // An unreached sample yields kOff or slightly more, so callers should compare with >=.
    float d = distance_[static_cast<std::size_t>(index(i, j))];
    // Between samples: add the offset from the sample point so nearby results still order.
    return d + glm::length(xz - (origin_ + glm::vec2(i, j) * cell_)) * 0.5f;
}


glm::vec2 DistanceField::ahead(glm::vec2 xz, float reach) const {
    int i = static_cast<int>(std::round((xz.x - origin_.x) / cell_));
    int j = static_cast<int>(std::round((xz.y - origin_.y) / cell_));
    if (sample(i, j) >= kOff) return xz;
    // Steepest descent over the 8 neighbours follows the shortest way the field was built by.
    float walked = 0.0f;
    // Each step must strictly lower the distance, so the walk cannot circle. It stops on a sample
    // and may overshoot: reach 0.25 with straight 0.1 steps ends at 0.3.
    while (walked < reach && sample(i, j) > 0.0f) {
        int bi = i, bj = j;
        float best = sample(i, j);
        for (int di = -1; di <= 1; ++di)
            for (int dj = -1; dj <= 1; ++dj)
                if (float d = sample(i + di, j + dj); d < best) {
                    best = d;
                    bi = i + di;
                    bj = j + dj;
                }
        if (bi == i && bj == j) break;
        walked += (bi != i && bj != j ? 1.41421356f : 1.0f) * cell_;
        i = bi;
        j = bj;
    }
    return origin_ + glm::vec2(i, j) * cell_;
}

}  // namespace hoyo

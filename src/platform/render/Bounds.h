#pragma once

#include <algorithm>
#include <limits>

#include <glm/glm.hpp>

namespace hoyo {

// An axis-aligned box; empty until the first point is added.
struct Bounds {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    bool empty() const { return min.x > max.x; }
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return empty() ? glm::vec3(0.0f) : max - min; }
    void add(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void add(const Bounds& b) {
        if (b.empty()) return;
        add(b.min);
        add(b.max);
    }
    // The box around this one after an affine transform.
    Bounds transformed(const glm::mat4& m) const {
        Bounds out;
        if (empty()) return out;
        for (int i = 0; i < 8; ++i) {
            glm::vec3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
            out.add(glm::vec3(m * glm::vec4(corner, 1.0f)));
        }
        return out;
    }
};

}  // namespace hoyo

#pragma once

#include <glm/glm.hpp>

namespace hoyo::ui {

// An axis-aligned rectangle in pixels, y up (origin bottom left, like the screen).
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    // The point at normalised coordinates inside the rectangle ((0,0) bottom left).
    glm::vec2 at(glm::vec2 normalised) const { return min + size() * normalised; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace hoyo::ui

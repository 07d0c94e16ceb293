#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace hoyo {

class GameObject;

// Where a course lies on the ground, for what a scenery builds around it: the fairway's
// cells on a coarse grid, how far any point is from them, and the course's own water.
class CourseFootprint {
public:
    // One of the course's water surfaces: a rectangle on x/z at height y.
    struct Pool {
        glm::vec2 min{0.0f}, max{0.0f};
        float y = -0.3f;
    };
    static constexpr float kCell = 1.0f;
    // How far around the fairway distances are exact; beyond, the distance to its rectangle.
    static constexpr float kReach = 60.0f;

    // No course: a single cell at the origin.
    CourseFootprint();
    // From a built course: the points of its "Floor" mesh, the rectangles of its "Water n"
    // surfaces, the pieces under its "Decor" and its "Spawn", in world coordinates.
    static CourseFootprint of(const GameObject& course);
    CourseFootprint(const std::vector<glm::vec3>& floor, std::vector<Pool> water);

    // The rectangle around the fairway on x/z, and the lowest floor height.
    glm::vec2 min() const { return min_; }
    glm::vec2 max() const { return max_; }
    float lowest() const { return lowest_; }
    // Distance on x/z from the nearest fairway cell (0 on the fairway).
    float distance(glm::vec2 p) const;
    // True inside one of the course's water surfaces.
    bool inWater(glm::vec2 p) const;
    const std::vector<Pool>& water() const { return water_; }
    // The course's own decoration: x, z and size of each piece, so a scenery leaves it room.
    const std::vector<glm::vec3>& decor() const { return decor_; }
    // Where the ball starts (x, z), when the course has a "Spawn".
    const std::optional<glm::vec2>& spawn() const { return spawn_; }

private:
    glm::vec2 min_{0.0f}, max_{0.0f};
    float lowest_ = 0.0f;
    glm::vec2 origin_{0.0f};
    int width_ = 0, height_ = 0;
    std::vector<float> field_;  // distance per cell, in units
    std::vector<Pool> water_;
    std::vector<glm::vec3> decor_;
    std::optional<glm::vec2> spawn_;
};

}  // namespace hoyo

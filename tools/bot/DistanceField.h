#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "courses/CourseData.h"

namespace hoyo {

// Walking distance to the hole over the fairway, around walls and obstacles, sampled on a
// grid: what the bot minimises when a shot does not reach the cup.
class DistanceField {
public:
    explicit DistanceField(const CourseData& course, float cell = 0.25f);
    // Large for points off the fairway.
    float at(glm::vec2 xz) const;
    // Where the shortest way to the hole from xz is after `reach` units of it (the hole
    // itself when it is nearer): the point a shot along the path aims at.
    glm::vec2 ahead(glm::vec2 xz, float reach) const;
    static constexpr float kOff = 1e6f;

private:
    int index(int i, int j) const { return i * rows_ + j; }
    float sample(int i, int j) const {
        return i < 0 || j < 0 || i >= columns_ || j >= rows_ ? kOff : distance_[static_cast<std::size_t>(index(i, j))];
    }
    glm::vec2 origin_{0.0f};
    float cell_;
    int columns_ = 0, rows_ = 0;
    std::vector<float> distance_;
};

}  // namespace hoyo

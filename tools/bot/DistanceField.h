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
    static constexpr float kOff = 1e6f;

private:
    int index(int i, int j) const { return i * rows_ + j; }
    glm::vec2 origin_{0.0f};
    float cell_;
    int columns_ = 0, rows_ = 0;
    std::vector<float> distance_;
};

}  // namespace hoyo

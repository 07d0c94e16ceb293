#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "courses/CourseData.h"

namespace hoyo {

// Where a moving obstacle is at a time: a pure function of the mover and of the game time
// since its course was built, so a run repeated with the same inputs meets it in the same
// places. The pose is that of the mover's body: the bar or block's centre (spinner,
// slider), the hub (windmill) or the pivot (pendulum).
class MoverMotion {
public:
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // `base` is the height of the floor under a spinner or slider.
    static Pose poseAt(const CourseMover& mover, float base, double seconds);
    // The turns of the period done at that time, phase included: 0 to 1.
    static double cycle(const CourseMover& mover, double seconds);
};

}  // namespace hoyo

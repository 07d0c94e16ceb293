/*
 * Computes a mover's pose directly from the time, with no state kept between calls. cycle()
 * reduces the time to a fraction of a turn, and poseAt() maps that fraction to an offset or an
 * angle according to the mover's kind.
 */
#include "courses/MoverMotion.h"

#include <cmath>

namespace hoyo {
namespace {

constexpr double kTau = 6.283185307179586;

glm::quat about(float degrees, glm::vec3 axis) { return glm::angleAxis(glm::radians(degrees), axis); }

}  // namespace

double MoverMotion::cycle(const CourseMover& mover, double seconds) {
    // Worked out in double and wrapped, so a course left running for hours keeps its
    // precision.
    double turns = seconds / static_cast<double>(mover.period) + static_cast<double>(mover.phase);
    // floor, unlike truncation, also wraps negative turns into range: -0.25 becomes 0.75. The
    // period must not be zero.
    return turns - std::floor(turns);
}

MoverMotion::Pose MoverMotion::poseAt(const CourseMover& mover, float base, double seconds) {
    const double c = cycle(mover, seconds);
    const glm::quat facing = about(mover.yaw, {0, 1, 0});
    Pose pose;
    pose.position = mover.position;
    switch (mover.kind) {
        case CourseMover::Kind::Spinner:
            pose.position.y = base + mover.size.y * 0.5f;
            pose.rotation = about(mover.yaw + static_cast<float>(360.0 * c), {0, 1, 0});
            break;
        // At c = 0.25 the cosine is 0, so s = 0.5, halfway out; travel.y is an offset along world
        // z.
        case CourseMover::Kind::Slider: {
            // Smoothly out to the far end at half the period and back.
            auto s = static_cast<float>(0.5 - 0.5 * std::cos(kTau * c));
            pose.position = glm::vec3(mover.position.x, base + mover.size.y * 0.5f, mover.position.z) +
                            glm::vec3(mover.travel.x, 0.0f, mover.travel.y) * s;
            pose.rotation = facing;
            break;
        }
        case CourseMover::Kind::Windmill:
            // The spin acts first, about the body's own z axis, and the yaw then turns the result.
            pose.rotation = facing * about(static_cast<float>(360.0 * c), {0, 0, 1});
            break;
        case CourseMover::Kind::Pendulum:
            // Full swing is reached at c = 0.25 and the opposite extreme at 0.75.
            pose.rotation = facing * about(mover.swing * static_cast<float>(std::sin(kTau * c)), {0, 0, 1});
            break;
    }
    return pose;
}

}  // namespace hoyo

#pragma once

#include "courses/CourseData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace hoyo {

class Rigidbody;

// Drives a mover's kinematic body: each fixed step it takes the pose MoverMotion gives for
// the game time since the course was built (fixed steps only, never the wall clock), and
// the physics carries that motion into the ball it pushes. A ball that stays touching the
// mover (riding on it, or pinned against a wall) for kStuckSeconds is pushed off, so it is
// never carried round for ever: while it rides, its velocity is the mover's, and the
// rest test rightly never reads it as at rest.
class MovingObstacle : public Component {
public:
    static constexpr double kStuckSeconds = 1.5;
    static constexpr float kPushOff = 1.2f;  // units per second, away from the mover

    CourseMover mover;
    float base = 0.0f;        // floor height under a spinner or slider
    double startTime = 0.0;   // the fixed time when the course was built
    float ballRadius = 0.1f;

    // Places the body for a time since the course was built.
    void pose(double seconds);
    void fixedUpdate() override;

private:
    Ref<Rigidbody> ball_;  // the ball tagged "Player", found once
    double touching_ = 0.0;
};

}  // namespace hoyo

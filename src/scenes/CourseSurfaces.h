#pragma once

#include <vector>

#include "courses/CourseData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace hoyo {

class Rigidbody;

// The feel of the course's sand, rough and ice: each fixed step, a ball rolling on a patch
// gets the patch's extra slowing (or, on ice, less of it) as a force. The floor stays one
// welded mesh, so a ball crosses a patch's edge without a bump; only its slowing changes.
class CourseSurfaces : public Component {
public:
    struct Feel {
        float drag;   // extra slowing per second, in proportion to the speed (negative: less)
        float brake;  // extra steady slowing, units per second squared
    };
    static Feel feelOf(CourseSurface::Type type);

    std::vector<CourseSurface> surfaces;
    std::vector<CoursePiece> pieces;
    float ballRadius = 0.1f;

    void fixedUpdate() override;

private:
    Ref<Rigidbody> ball_;  // the ball tagged "Player", found once
};

}  // namespace hoyo

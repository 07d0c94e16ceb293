#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace hoyo {

// Keeps its object on the ball without turning with it: the rig the play camera hangs
// under, so re-aiming from the rig's origin means re-aiming from the ball.
class BallFollower : public Component {
public:
    Ref<GameObject> ball;
    void awake() override { follow(); }
    void update() override { follow(); }

private:
    void follow() {
        if (ball) transform().setPosition(ball->transform().position());
    }
};

}  // namespace hoyo

#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace hoyo {

// A camera rig with two fixed views chosen with the keys A and S.
class CameraMove : public Component {
public:
    float moveSpeed = 0.0f;
    Ref<GameObject> mainCamera;

    void start() override;
    void fixedUpdate() override;
    void ChangeView01();
    void ChangeView02();
    void MoveObj();
};

}  // namespace hoyo

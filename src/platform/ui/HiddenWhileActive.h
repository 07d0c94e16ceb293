#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace hoyo::ui {

// Hides the graphics of its own object while another object is active: a close cross that
// gives way to a countdown drawn in the same place, without either knowing of the other.
class HiddenWhileActive : public Component {
public:
    Ref<GameObject> other;

    void lateUpdate() override;
};

}  // namespace hoyo::ui

#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiEvent.h"

namespace hoyo::ui {

// A pressable control. The input layer calls click() when a press is released over the
// button; the listeners run only while the button is interactable, enabled and active.
// Its target graphic (the graphic on its own object unless set) is tinted by its state,
// so a button that takes no clicks looks dimmed.
class Button : public Component {
public:
    bool interactable = true;
    UiEvent onClick;
    Ref<Graphic> targetGraphic;  // empty: the graphic on this object
    glm::vec4 normalColor{1.0f};
    glm::vec4 disabledColor{0.55f, 0.55f, 0.55f, 0.75f};

    // True when the listeners ran.
    bool click();
    bool clickable() const;
    // Tints the target graphic for the current state; the UI system does it every draw.
    void applyTint();
};

}  // namespace hoyo::ui

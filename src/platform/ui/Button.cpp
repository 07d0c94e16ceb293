/*
 * Gates clicks on the button's state and tints its graphic; the tint follows interactable alone,
 * so disabling the component leaves normalColor in place.
 */
#include "platform/ui/Button.h"

#include "platform/engine/GameObject.h"

namespace hoyo::ui {

bool Button::clickable() const { return interactable && isActiveAndEnabled(); }

bool Button::click() {
    if (!clickable()) return false;
    onClick.invoke();
    return true;
}

void Button::applyTint() {
    Graphic* g = targetGraphic ? targetGraphic.get() : getComponent<Graphic>();
    if (g) g->setStateTint(interactable ? normalColor : disabledColor);
}

}  // namespace hoyo::ui

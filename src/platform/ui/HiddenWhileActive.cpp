/*
 * Each late update enables this object's graphics exactly when the other is unset or inactive,
 * overriding any other setting of theirs.
 */
#include "platform/ui/HiddenWhileActive.h"

#include "platform/ui/Graphic.h"

namespace hoyo::ui {

void HiddenWhileActive::lateUpdate() {
    bool show = !(other && other->activeInHierarchy());
    for (const auto& component : gameObject().components())
        if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->enabled() != show)
            graphic->setEnabled(show);
}

}  // namespace hoyo::ui

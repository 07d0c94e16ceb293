#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/UiDrawContext.h"

namespace hoyo::ui {

// Something a canvas draws in its element's rectangle. A raycast target takes pointer
// presses over its rectangle, which is what lets a panel block what lies beneath it.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    // Set by a button to show its state; multiplies the colour.
    void setStateTint(glm::vec4 tint) { stateTint_ = tint; }
    glm::vec4 stateTint() const { return stateTint_; }
    // Colour, state tint and the canvas groups' alpha together.
    glm::vec4 drawColor(float groupAlpha) const {
        glm::vec4 c = color * stateTint_;
        c.a *= groupAlpha;
        return c;
    }

    virtual void draw(const UiDrawContext& context) = 0;

private:
    glm::vec4 stateTint_{1.0f};
};

}  // namespace hoyo::ui

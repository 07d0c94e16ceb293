#pragma once

#include "platform/engine/Component.h"

namespace hoyo::ui {

// Fades a whole subtree (alphas multiply down nested groups) and can let pointer
// presses pass through it, as a dialog does while it fades out.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool blocksRaycasts = true;
};

}  // namespace hoyo::ui

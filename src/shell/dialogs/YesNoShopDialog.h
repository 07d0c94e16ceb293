#pragma once

#include <functional>

#include "shell/dialogs/Dialog.h"

namespace hoyo {

// A question with yes, no and shop buttons; the caller sets the yes and no labels.
class YesNoShopDialog : public Dialog {
public:
    std::function<void()> onYesClick;
    std::function<void()> onNoClick;
    std::function<void()> onShopClick;

    virtual void OnYesClick();
    virtual void OnNoClick();
    virtual void OnShopClick();
};

}  // namespace hoyo

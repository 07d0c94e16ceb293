#pragma once

#include <functional>

#include "shell/dialogs/Dialog.h"

namespace hoyo {

// A question with a yes and a no button.
class YesNoDialog : public Dialog {
public:
    std::function<void()> onYesClick;
    std::function<void()> onNoClick;

    virtual void OnYesClick();
    virtual void OnNoClick();
};

}  // namespace hoyo

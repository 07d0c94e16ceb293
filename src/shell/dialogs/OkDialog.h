#pragma once

#include <functional>

#include "shell/dialogs/Dialog.h"

namespace hoyo {

// A notice with one OK button.
class OkDialog : public Dialog {
public:
    std::function<void()> onOkClick;

    virtual void OnOkClick();
};

}  // namespace hoyo

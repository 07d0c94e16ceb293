#pragma once

#include <functional>

#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/dialogs/Dialog.h"

namespace hoyo {

// The offer of a rewarded video. Its yes button takes clicks only when a video was ready
// as the dialog started; otherwise the text under it, kYesReason beside it in the
// template, says why.
class IncenDialog : public Dialog {
public:
    static constexpr const char* kYesReason = "YesReason";

    std::function<void()> onYesClick;
    std::function<void()> onNoClick;
    Ref<ui::Button> buttonYes;
    Ref<ui::Button> buttonNo;
    Ref<ui::Text> textYes;
    Ref<ui::Text> textNo;

    void start() override;
    virtual void OnYesClick();
    virtual void OnNoClick();

private:
    void disableYes();
    bool spanishDevice() const;
};

}  // namespace hoyo

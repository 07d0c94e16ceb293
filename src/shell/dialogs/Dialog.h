#pragma once

#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/AnimationClip.h"
#include "platform/ui/Animator.h"
#include "shell/dialogs/DialogType.h"

namespace hoyo {

// The base of every modal dialog. A dialog animates in and out through its state machine
// ("Idle" -show-> ... "Showed" -hide-> ...), closes itself on the back key, and tells the
// code that opened it when it has closed. Made from a template by DialogController.
class Dialog : public Component {
public:
    // Taken from the dialog's own object at set-up when the template leaves it empty.
    Ref<ui::Animator> anim;
    // Only its length is used: how long the "hide" trigger's clip plays before the close.
    std::optional<ui::AnimationClip> hidingAnimation;
    // Objects carrying the labels of the title, the body text and the two buttons; any may be none.
    Ref<GameObject> title;
    Ref<GameObject> message;
    Ref<GameObject> yestext;
    Ref<GameObject> notext;
    Event<Dialog&> onDialogOpened;
    Event<Dialog&> onDialogClosed;
    Event<> onDialogCompleteClosed;
    // For templates; nothing in the dialog system raises it.
    Event<Dialog&> onButtonCloseClicked;
    DialogType dialogType = DialogType::YesNo;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    virtual void Show();
    virtual void Close();
    virtual void OnDialogCompleteClosed();
    void Hide();
    bool IsShowing() const { return isShowing; }
    bool IsIdle();
    bool IsShowed();

private:
    void DoClose();

    std::string info;
    bool isShowing = false;
};

}  // namespace hoyo

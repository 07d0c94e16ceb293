/*
 * Runs a dialog from its first showing to its destruction. Show() sets isShowing, without which
 * Close() does nothing; Close() starts the hide clip, waits for its length and leaves the rest to
 * DoClose(), which raises the close events and destroys the object. The controller follows along
 * through onDialogClosed and dialogDestroyed().
 */
#include "shell/dialogs/Dialog.h"

#include "platform/engine/Input.h"
#include "platform/engine/World.h"
#include "shell/dialogs/DialogController.h"
#include "shell/dialogs/Timer.h"

namespace hoyo {
namespace {

bool controllerHasCurrent() {
    DialogController* controller = DialogController::instance.get();
    return controller && controller->current;
}

}  // namespace

void Dialog::awake() {
    if (!anim) anim = Ref<ui::Animator>(getComponent<ui::Animator>());
}

void Dialog::start() { onDialogCompleteClosed.subscribe(Event<>::Handler::bind(this, &Dialog::OnDialogCompleteClosed)); }

void Dialog::update() {
    const Input* input = world().service<Input>();
    if (input && input->getKeyDown("back")) Close();
}

void Dialog::onDestroy() {
    if (DialogController* controller = DialogController::instance.get()) controller->dialogDestroyed(*this);
    // Covers a dialog destroyed without Close(), for example with its scene, so that the
    // controller still lets go of it.
    onDialogClosed.raise(*this);
}

void Dialog::Show() {
    gameObject().setActive(true);
    if (!anim || !anim->isInState("Idle")) return;
    isShowing = true;
    anim->setTrigger("show");
    if (!controllerHasCurrent()) onDialogOpened.raise(*this);
}

void Dialog::Close() {
    if (!isShowing) return;
    if (anim) {
        // A close during the pop-in jumps ahead to "Showed", the state that the "hide" trigger
        // leads out of.
        if (!anim->isInState("Showed")) anim->play("Showed");
        // Cleared before the wait, so a second back press during the hide clip does not schedule
        // another DoClose().
        isShowing = false;
        if (hidingAnimation) {
            anim->setTrigger("hide");
            // The wait belongs to this dialog, so it ends with the dialog's object.
            Timer::Schedule(*this, hidingAnimation->length, [this] { DoClose(); });
            return;
        }
    }
    DoClose();
}

void Dialog::DoClose() {
    onDialogClosed.raise(*this);
    onDialogCompleteClosed.raise();
    world().destroy(gameObject());
}

void Dialog::OnDialogCompleteClosed() {
    onDialogCompleteClosed.unsubscribe(Event<>::Handler::bind(this, &Dialog::OnDialogCompleteClosed));
}

void Dialog::Hide() {
    gameObject().setActive(false);
    isShowing = false;
}

bool Dialog::IsIdle() {
    info = anim ? anim->currentStateName() : std::string();
    return info == "Idle";
}

bool Dialog::IsShowed() {
    info = anim ? anim->currentStateName() : std::string();
    return info == "Showed";
}

}  // namespace hoyo

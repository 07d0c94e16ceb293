/*
 * Copies dialogs from templates, fills them in and keeps current in step with the stack of open
 * ones. The Show methods for each kind set texts and listeners on a copy that is not yet shown,
 * then pass it to ShowDialog(), which decides what happens to the dialog in front. Closing comes
 * back through OnOneDialogClosed(), which pops the stack and shows the dialog beneath.
 * dialogDestroyed() tidies the stack when an object goes away while still listed.
 */
#include "shell/dialogs/DialogController.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "shell/dialogs/CExtension.h"
#include "shell/dialogs/IncenDialog.h"
#include "shell/dialogs/OkDialog.h"
#include "shell/dialogs/YesNoDialog.h"
#include "shell/dialogs/YesNoShopDialog.h"

namespace hoyo {

Ref<DialogController> DialogController::instance;

void DialogController::awake() {
    if (!instance)
        instance = Ref<DialogController>(this);
    else if (instance.get() != this)
        world().destroy(gameObject());
    world().dontDestroyOnLoad(gameObject());
}

Dialog* DialogController::GetDialog(DialogType type) {
    auto index = static_cast<std::size_t>(type);
    // A value past the end of the list counts as a missing template instead of reading outside it;
    // the integer form of ShowDialog() can bring such a value.
    Dialog* base = index < baseDialogs.size() ? baseDialogs[index].get() : nullptr;
    if (!base) {
        Log::error(str("DialogController: there is no template for dialog kind ", static_cast<int>(type)));
        return nullptr;
    }
    base->dialogType = type;
    GameObject* copy = world().instantiate(base->gameObject());
    Dialog* dialog = copy ? copy->getComponent<Dialog>() : nullptr;
    if (!dialog) {
        Log::error(str("DialogController: the template of dialog kind ", static_cast<int>(type), " made no dialog"));
        if (copy) world().destroy(*copy);
        return nullptr;
    }
    copy->transform().setPosition(transform().position());
    copy->transform().setRotation(transform().rotation());
    dialog->dialogType = base->dialogType;
    return dialog;
}

template <class Kind>
Kind* DialogController::makeDialog(DialogType type) {
    Dialog* dialog = GetDialog(type);
    if (!dialog) return nullptr;
    // GetDialog() knows only the base type, so a template placed at another kind's index is
    // noticed here. Its copy is destroyed because the caller gets null and could not do it.
    auto* kind = dynamic_cast<Kind*>(dialog);
    if (!kind) {
        Log::error(str("DialogController: the template of dialog kind ", dialogTypeName(type),
                       " is not a dialog of that kind"));
        world().destroy(dialog->gameObject());
    }
    return kind;
}

void DialogController::fillTexts(Dialog& dialog, const std::string& title, const std::string& content) {
    if (dialog.title) CExtension::SetText(dialog.title.get(), title);
    if (dialog.message) CExtension::SetText(dialog.message.get(), content);
}

void DialogController::ShowIncenDialog(const std::string& title, const std::string& content, Listener onYesListener,
                                       Listener onNoListenter, DialogShow option) {
    auto* dialog = makeDialog<IncenDialog>(DialogType::Incen);
    if (!dialog) return;
    fillTexts(*dialog, title, content);
    // Listeners go in before ShowDialog(), which can make the dialog visible at once or throw it
    // away, so the dialog is not touched after that call.
    dialog->onYesClick = std::move(onYesListener);
    dialog->onNoClick = std::move(onNoListenter);
    ShowDialog(dialog, option);
}

void DialogController::ShowYesNoDialog(const std::string& title, const std::string& content, Listener onYesListener,
                                       Listener onNoListenter, DialogShow option) {
    auto* dialog = makeDialog<YesNoDialog>(DialogType::YesNo);
    if (!dialog) return;
    fillTexts(*dialog, title, content);
    dialog->onYesClick = std::move(onYesListener);
    dialog->onNoClick = std::move(onNoListenter);
    ShowDialog(dialog, option);
}

void DialogController::ShowYesNoShopDialog(const std::string& title, const std::string& content,
                                           const std::string& yestext, const std::string& notext,
                                           Listener onYesListener, Listener onNoListenter, Listener onShopListenter,
                                           DialogShow option) {
    auto* dialog = makeDialog<YesNoShopDialog>(DialogType::YesNoShop);
    if (!dialog) return;
    fillTexts(*dialog, title, content);
    // Overwrites the caption that came with the template; an empty string blanks the button and
    // does not bring the template's caption back.
    if (dialog->yestext) CExtension::SetText(dialog->yestext.get(), yestext);
    if (dialog->notext) CExtension::SetText(dialog->notext.get(), notext);
    dialog->onYesClick = std::move(onYesListener);
    dialog->onNoClick = std::move(onNoListenter);
    dialog->onShopClick = std::move(onShopListenter);
    ShowDialog(dialog, option);
}

void DialogController::ShowOkDialog(const std::string& title, const std::string& content, Listener onOkListener,
                                    DialogShow option) {
    auto* dialog = makeDialog<OkDialog>(DialogType::Ok);
    if (!dialog) return;
    fillTexts(*dialog, title, content);
    dialog->onOkClick = std::move(onOkListener);
    ShowDialog(dialog, option);
}

void DialogController::ShowDialog(int type) { ShowDialog(static_cast<DialogType>(type), DialogShow::DONT_SHOW_IF_OTHERS_SHOWING); }

void DialogController::ShowDialog(DialogType type, DialogShow option) {
    if (Dialog* dialog = GetDialog(type)) ShowDialog(dialog, option);
}

void DialogController::ShowDialog(Dialog* dialog, DialogShow option) {
    if (!dialog) return;
    // The dialog is already on the stack and subscribed. Pushing it again would leave a second
    // entry that a single close does not pop.
    if (option == DialogShow::SHOW_PREVIOUS) {
        current = Ref<Dialog>(dialog);
    } else {
        if (current) {
            switch (option) {
                case DialogShow::DONT_SHOW_IF_OTHERS_SHOWING:
                    // The copy exists before this check, so it has to be destroyed here. It is
                    // neither pushed nor subscribed yet, so the stack stays as it was.
                    world().destroy(dialog->gameObject());
                    return;
                // With a hide clip, the old dialog stays on the stack while the clip plays, and
                // dialogDestroyed() removes it later. Without one, OnOneDialogClosed() has already
                // popped it before the new dialog is pushed.
                case DialogShow::REPLACE_CURRENT: current->Close(); break;
                case DialogShow::STACK: current->Hide(); break;
                default: break;
            }
        }
        current = Ref<Dialog>(dialog);
        dialog->onDialogOpened.subscribe(Event<Dialog&>::Handler::bind(this, &DialogController::OnOneDialogOpened));
        dialog->onDialogClosed.subscribe(Event<Dialog&>::Handler::bind(this, &DialogController::OnOneDialogClosed));
        dialogs.push_back(Ref<Dialog>(dialog));
    }
    if (current) current->Show();
    // Raised for a dialog brought back as well as for a new one: opening A, stacking B on it and
    // closing B raises this three times.
    onDialogsOpened.raise();
}

void DialogController::CloseCurrentDialog() {
    if (current) current->Close();
}

void DialogController::CloseDialog(DialogType type) {
    if (current && current->dialogType == type) current->Close();
}

bool DialogController::IsDialogShowing(DialogType type) const { return current && current->dialogType == type; }

void DialogController::OnOneDialogOpened(Dialog&) {}

void DialogController::OnOneDialogClosed(Dialog& dialog) {
    // A replaced dialog finishes closing after the new one has become current. Popping then would
    // take away the new dialog's entry, so its event is ignored.
    if (current.get() != &dialog) return;
    // Cleared before onDialogsClosed is raised, so a listener sees no dialog in front and can open
    // another one.
    current = nullptr;
    if (!dialogs.empty()) dialogs.pop_back();
    if (dialogs.empty()) {
        onDialogsClosed.raise();
        return;
    }
    ShowDialog(dialogs.back().get(), DialogShow::SHOW_PREVIOUS);
}

void DialogController::dialogDestroyed(Dialog& dialog) {
    bool onStack = std::any_of(dialogs.begin(), dialogs.end(), [&](const Ref<Dialog>& d) { return d.get() == &dialog; });
    if (!onStack) return;
    // After a replacement the stack is [old, new], and the end of old leaves [new]. Everything
    // below the top goes, not just the destroyed dialog: [A, B, C] becomes [C] when A dies. If the
    // destroyed dialog is itself the top and current, its entry stays for a moment, and the
    // onDialogClosed that its onDestroy() raises next pops it.
    Ref<Dialog> top = dialogs.back();
    dialogs.clear();
    dialogs.push_back(top);
}

}  // namespace hoyo

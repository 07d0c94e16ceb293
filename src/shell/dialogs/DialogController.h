#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "shell/dialogs/Dialog.h"
#include "shell/dialogs/DialogShow.h"
#include "shell/dialogs/DialogType.h"

namespace hoyo {

class IncenDialog;
class OkDialog;
class YesNoDialog;
class YesNoShopDialog;

// Makes dialogs from one template per kind and keeps the open ones on a stack, the top
// one being `current`. Lives across scene loads; the first controller of the run wins and
// later ones destroy themselves at set-up. The dialogs it makes belong to the scene in
// which they were made.
class DialogController : public Component {
public:
    using Listener = std::function<void()>;

    // The controller of the run; empty once it is destroyed.
    static Ref<DialogController> instance;

    Ref<Dialog> current;
    // One template per kind, at the index of the kind's value.
    std::vector<Ref<Dialog>> baseDialogs;
    Event<> onDialogsOpened;
    Event<> onDialogsClosed;
    // The open dialogs, the top one last.
    std::vector<Ref<Dialog>> dialogs;

    void awake() override;

    void ShowIncenDialog(const std::string& title, const std::string& content, Listener onYesListener,
                         Listener onNoListenter, DialogShow option);
    void ShowYesNoDialog(const std::string& title, const std::string& content, Listener onYesListener,
                         Listener onNoListenter, DialogShow option);
    void ShowYesNoShopDialog(const std::string& title, const std::string& content, const std::string& yestext,
                             const std::string& notext, Listener onYesListener, Listener onNoListenter,
                             Listener onShopListenter, DialogShow option);
    void ShowOkDialog(const std::string& title, const std::string& content, Listener onOkListener, DialogShow option);
    // The integer form is what a scene's button can call.
    void ShowDialog(int type);
    void ShowDialog(DialogType type, DialogShow option);
    void ShowDialog(Dialog* dialog, DialogShow option);
    // A new, not yet shown dialog of the kind; null (with an error line) when the kind has
    // no template.
    Dialog* GetDialog(DialogType type);
    void CloseCurrentDialog();
    void CloseDialog(DialogType type);
    bool IsDialogShowing() const { return static_cast<bool>(current); }
    bool IsDialogShowing(DialogType type) const;

    // Called by a dialog whose object is being destroyed: a stack holding it is cut down to
    // its top entry.
    void dialogDestroyed(Dialog& dialog);

private:
    template <class Kind>
    Kind* makeDialog(DialogType type);
    void fillTexts(Dialog& dialog, const std::string& title, const std::string& content);
    void OnOneDialogOpened(Dialog& dialog);
    void OnOneDialogClosed(Dialog& dialog);
};

}  // namespace hoyo

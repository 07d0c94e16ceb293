/*
 * Gives scripts a one-line view of the dialog in front, read from the live labels and buttons at
 * the moment of the call. The line joins the kind, the title and message, the buttons found under
 * the dialog's object and the size of the stack.
 */
#include "shell/dialogs/DialogCommands.h"

#include <sstream>

#include "platform/engine/Automation.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/dialogs/DialogController.h"

namespace hoyo {
namespace {

// A missing object or label gives an empty string, so the printed line looks the same as for a
// blank label.
std::string textOf(const Ref<GameObject>& object) {
    const ui::Text* text = object ? object->getComponent<ui::Text>() : nullptr;
    return text ? text->text : std::string();
}

// Goes depth first with a parent before its children, so buttons are printed in the order of the
// object tree.
void collectButtons(const GameObject& object, std::vector<const ui::Button*>& out) {
    if (const auto* b = object.getComponent<ui::Button>()) out.push_back(b);
    for (const GameObject* child : object.children()) collectButtons(*child, out);
}

// NAME="LABEL", with " off" for a button that takes no clicks.
void describeButtons(const Dialog& dialog, std::ostringstream& out) {
    std::vector<const ui::Button*> buttons;
    collectButtons(dialog.gameObject(), buttons);
    for (const ui::Button* b : buttons) {
        const auto* text = b->gameObject().getComponentInChildren<ui::Text>();
        out << ' ' << b->gameObject().name() << "=\"" << (text ? text->text : std::string()) << '"';
        if (!b->interactable) out << " off";
    }
}

}  // namespace

std::string describeCurrentDialog(const DialogController* controller) {
    const Dialog* dialog = controller ? controller->current.get() : nullptr;
    if (!dialog) return "none";
    std::ostringstream out;
    out << dialogTypeName(dialog->dialogType) << " title=\"" << textOf(dialog->title) << "\" message=\""
        << textOf(dialog->message) << '"';
    describeButtons(*dialog, out);
    // Counts the hidden dialogs beneath as well: one dialog stacked on another prints open=2.
    out << " open=" << controller->dialogs.size();
    return out.str();
}

void addDialogCommands(Automation& a) {
    a.add("dialog", {"dialog", Automation::expect({}), [](ScriptHost& h, const Automation::Args&) {
                         h.print(describeCurrentDialog(DialogController::instance.get()));
                     }});
}

}  // namespace hoyo

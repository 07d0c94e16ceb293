#pragma once

#include <string>

namespace hoyo {

class Automation;
class DialogController;

// The script command "dialog": prints the dialog in front (its kind, title, text and
// buttons) or "none".
void addDialogCommands(Automation& automation);

// The line that "dialog" prints for the controller's current dialog.
std::string describeCurrentDialog(const DialogController* controller);

}  // namespace hoyo

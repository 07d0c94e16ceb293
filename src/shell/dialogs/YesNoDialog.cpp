/*
 * Either answer runs its own optional callback first, then closes the dialog.
 */
#include "shell/dialogs/YesNoDialog.h"

namespace hoyo {

void YesNoDialog::OnYesClick() {
    if (onYesClick) onYesClick();
    Close();
}

void YesNoDialog::OnNoClick() {
    if (onNoClick) onNoClick();
    Close();
}

}  // namespace hoyo

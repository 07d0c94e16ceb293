/*
 * Runs the caller's callback, if one is set, before closing the dialog.
 */
#include "shell/dialogs/OkDialog.h"

namespace hoyo {

void OkDialog::OnOkClick() {
    if (onOkClick) onOkClick();
    Close();
}

}  // namespace hoyo

/*
 * All three buttons, shop included, keep one order: the optional callback runs, then the dialog
 * closes.
 */
#include "shell/dialogs/YesNoShopDialog.h"

namespace hoyo {

void YesNoShopDialog::OnYesClick() {
    if (onYesClick) onYesClick();
    Close();
}

void YesNoShopDialog::OnNoClick() {
    if (onNoClick) onNoClick();
    Close();
}

void YesNoShopDialog::OnShopClick() {
    if (onShopClick) onShopClick();
    Close();
}

}  // namespace hoyo

/*
 * Prepares the rewarded-video offer when the dialog starts and sends its two buttons to the
 * caller's callbacks. The count of loaded videos is read only in start, so a video that arrives
 * later does not enable the yes button here.
 */
#include "shell/dialogs/IncenDialog.h"

#include <exception>

#include "ads/ControladorIncentivado.h"
#include "platform/device/DeviceBridge.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/ui/Image.h"

namespace hoyo {

void IncenDialog::start() {
    Dialog::start();
    ControladorIncentivado* tracker = ControladorIncentivado::_Instance.get();
    // No tracker counts the same as zero loaded videos.
    if (!tracker || tracker->getIncentivadosCargados() <= 0) disableYes();
    if (textYes) textYes->text = spanishDevice() ? "SI" : "YES";
    if (textNo) textNo->text = "NO";
}

void IncenDialog::disableYes() {
    if (!buttonYes) return;
    buttonYes->interactable = false;
    // Only the alpha drops, to half, so the button looks faded as well as refusing clicks.
    if (auto* image = buttonYes->getComponent<ui::Image>()) image->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.5f);
    if (GameObject* panel = buttonYes->gameObject().parent())
        if (GameObject* reason = panel->find(kYesReason)) reason->setActive(true);
}

// A failing bridge counts as a device in another language.
bool IncenDialog::spanishDevice() const {
    const DeviceBridge* bridge = world().service<DeviceBridge>();
    if (!bridge) return false;
    try {
        return bridge->systemLanguage() == "Spanish";
    } catch (const std::exception& ex) {
        Log::warning(str("IncenDialog: the system language cannot be read (", ex.what(), ")"));
        return false;
    }
}

void IncenDialog::OnYesClick() {
    // The callback runs before Close, so it still finds the dialog not yet closed by this press.
    if (onYesClick) onYesClick();
    Close();
}

void IncenDialog::OnNoClick() {
    if (onNoClick) onNoClick();
    Close();
}

}  // namespace hoyo

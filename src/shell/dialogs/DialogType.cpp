/*
 * Turns a dialog kind into fixed text through a switch without a default, so a compiler can warn
 * about a kind left out.
 */
#include "shell/dialogs/DialogType.h"

namespace hoyo {

const char* dialogTypeName(DialogType type) {
    switch (type) {
        case DialogType::YesNo: return "YesNo";
        case DialogType::YesNoShop: return "YesNoShop";
        case DialogType::Ok: return "Ok";
        case DialogType::Incen: return "Incen";
    }
    return "?";
}

}  // namespace hoyo

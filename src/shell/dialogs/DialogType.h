#pragma once

namespace hoyo {

// The kinds of dialog; the value is also the index of the kind's template in
// DialogController::baseDialogs.
enum class DialogType { YesNo = 0, YesNoShop = 1, Ok = 2, Incen = 3 };

// "YesNo", "YesNoShop", "Ok", "Incen"; "?" for a value outside the enumeration.
const char* dialogTypeName(DialogType type);

}  // namespace hoyo

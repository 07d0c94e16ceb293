#pragma once

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace hoyo {

// Text helpers for dialog templates.
class CExtension {
public:
    // Sets the text of the label on `obj`; does nothing without an object or a label.
    static void SetText(GameObject* obj, const std::string& value);
    static void SetText(ui::Text& objText, const std::string& value);
    // `preFix` followed by the minutes and seconds of `time` seconds as "MM:SS"; whole
    // hours are dropped (3725 gives "02:05").
    static void SetTimeText(ui::Text& text, const std::string& preFix, int time);
    static std::string TimeText(const std::string& preFix, int time);
};

}  // namespace hoyo

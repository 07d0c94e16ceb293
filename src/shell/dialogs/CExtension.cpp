#include "shell/dialogs/CExtension.h"

#include <cstdlib>

namespace hoyo {
namespace {

// Two digits at least, a minus sign in front of a negative part.
std::string twoDigits(int value) {
    std::string digits = std::to_string(std::abs(value));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

}  // namespace

void CExtension::SetText(GameObject* obj, const std::string& value) {
    if (!obj) return;
    if (auto* label = obj->getComponent<ui::Text>()) SetText(*label, value);
}

void CExtension::SetText(ui::Text& objText, const std::string& value) { objText.text = value; }

void CExtension::SetTimeText(ui::Text& text, const std::string& preFix, int time) { text.text = TimeText(preFix, time); }

std::string CExtension::TimeText(const std::string& preFix, int time) {
    // The parts of a duration: both truncate towards zero, so a negative one keeps its sign.
    int minutes = time / 60 % 60;
    int secs = time % 60;
    return preFix + twoDigits(minutes) + ":" + twoDigits(secs);
}

}  // namespace hoyo

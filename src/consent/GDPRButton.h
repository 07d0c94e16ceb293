#pragma once

#include "platform/engine/Component.h"

namespace hoyo {

// Does nothing at start or on any frame; the ad-settings button of the menu opens the
// consent popup through InGDPRPopup::esta instead.
class GDPRButton : public Component {};

}  // namespace hoyo

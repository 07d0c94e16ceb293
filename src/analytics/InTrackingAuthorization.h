#pragma once

#include "platform/engine/Component.h"

namespace hoyo {

// Stands beside InAnaliticaController for the phone's tracking-authorization service. It is
// empty on purpose: Android asks for no such authorization, so there is nothing to do at
// set-up or at start. It exists so that the scene carries the same components on every
// platform.
class InTrackingAuthorization : public Component {};

}  // namespace hoyo

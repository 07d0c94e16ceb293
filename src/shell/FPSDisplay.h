#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace hoyo {

// A frame-time read-out in the top left corner: smoothed milliseconds and frames a second.
class FPSDisplay : public Component {
public:
    void update() override;
    // The label goes to the UI system after the updates, before the frame is drawn.
    void lateUpdate() override;

    float smoothedDeltaTime() const { return deltaTime; }
    // "16.7 ms (60 fps)" for a smoothed frame time in seconds.
    static std::string texto(float deltaTime);
    // A root object carrying the display, kept across scene loads (the --fps flag).
    static FPSDisplay& create(World& world);

private:
    float deltaTime = 0.0f;
};

}  // namespace hoyo

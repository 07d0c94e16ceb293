#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/Rect.h"

namespace hoyo {

// A frame-time read-out in the bottom right corner: smoothed milliseconds and frames a second.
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
    // The read-out's em size and the screen rectangle it takes, for a screen size in pixels.
    static float fontSize(glm::vec2 screen);
    static ui::Rect box(glm::vec2 screen);

private:
    float deltaTime = 0.0f;
};

}  // namespace hoyo

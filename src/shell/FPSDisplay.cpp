#include "shell/FPSDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/Screen.h"
#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace hoyo {

void FPSDisplay::update() { deltaTime += (world().time().deltaTime() - deltaTime) * 0.1f; }

std::string FPSDisplay::texto(float deltaTime) {
    // Halves round away from zero, as the read-out's number format does.
    double ms = std::round(static_cast<double>(deltaTime) * 1000.0 * 10.0) / 10.0;
    char line[64];
    if (deltaTime > 0.0f)
        std::snprintf(line, sizeof line, "%.1f ms (%.0f fps)", ms, std::round(1.0 / static_cast<double>(deltaTime)));
    else
        std::snprintf(line, sizeof line, "%.1f ms (\u221e fps)", ms);
    return line;
}

// Two hundredths of the screen's height in whole pixels; of its shorter side, so that a
// portrait window does not get a read-out wider than its free corner.
float FPSDisplay::fontSize(glm::vec2 screen) {
    int side = static_cast<int>(std::min(screen.x, screen.y));
    return static_cast<float>(side * 2 / 100);
}

// The top left corner holds the play screen's bar and the grid's back button; the bottom
// right corner is free on every screen (the menu's buttons, the SDK banner and the panels
// keep clear of it).
ui::Rect FPSDisplay::box(glm::vec2 screen) {
    float size = fontSize(screen);
    float margin = size * 0.5f;
    // Room for "0.1 ms (10000 fps)", the widest read-out: 9.5 em of DejaVu Sans.
    glm::vec2 extent(size * 10.0f, size * 1.25f);
    glm::vec2 min(screen.x - margin - extent.x, margin);
    return {min, min + extent};
}

void FPSDisplay::lateUpdate() {
    auto* ui = world().service<ui::UiSystem>();
    if (!ui) return;
    glm::vec2 screen = ui::Canvas::screenSize(world());
    ui::Rect where = box(screen);
    ui->label(texto(deltaTime), glm::vec2(where.min.x, where.max.y), fontSize(screen), glm::vec4(0.0f, 0.0f, 0.5f, 1.0f));
}

FPSDisplay& FPSDisplay::create(World& world) {
    GameObject& holder = world.createObject("FPSDisplay");
    world.dontDestroyOnLoad(holder);
    return holder.addComponent<FPSDisplay>();
}

}  // namespace hoyo

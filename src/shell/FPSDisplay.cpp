#include "shell/FPSDisplay.h"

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

void FPSDisplay::lateUpdate() {
    auto* ui = world().service<ui::UiSystem>();
    if (!ui) return;
    glm::vec2 screen = ui::Canvas::screenSize(world());
    int h = static_cast<int>(screen.y);
    int size = h * 2 / 100;
    ui->label(texto(deltaTime), glm::vec2(0.0f, screen.y), static_cast<float>(size), glm::vec4(0.0f, 0.0f, 0.5f, 1.0f));
}

FPSDisplay& FPSDisplay::create(World& world) {
    GameObject& holder = world.createObject("FPSDisplay");
    world.dontDestroyOnLoad(holder);
    return holder.addComponent<FPSDisplay>();
}

}  // namespace hoyo

#pragma once

namespace hoyo {

class World;

// The play scene "Juego": the ball with its shooting controller, shot tracker and level
// flow, the orbit camera on a rig that follows the ball, the aim visuals, the light, and
// the screen's panels (win, loss, pause) with their buttons.
void buildJuegoScene(World& world);

}  // namespace hoyo

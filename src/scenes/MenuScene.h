#pragma once

namespace hoyo {

class World;

// The first scene: writes the star thresholds, starts the analytics, and hands over to
// play. (The main menu and the level grid come in front of play later.)
void buildMenuScene(World& world);

}  // namespace hoyo

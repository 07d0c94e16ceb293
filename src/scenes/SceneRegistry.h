#pragma once

#include <string>

namespace hoyo {

class World;

// Registers every scene builder and resource of the game with the world.
void registerScenes(World& world);
// The scene the app starts in.
std::string firstSceneName();

}  // namespace hoyo

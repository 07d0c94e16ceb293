#pragma once

#include <filesystem>
#include <string>

namespace hoyo {

class World;

// Registers every scene builder and resource of the game with the world; courses are read
// from the asset folder's "courses".
void registerScenes(World& world, const std::filesystem::path& assetDir);
// The scene the app starts in.
std::string firstSceneName();

}  // namespace hoyo

#pragma once

#include <filesystem>

namespace hoyo {

class World;

// The first scene, and the target of the back key during play: the objects that live for
// the whole run (mediation, dialogs, rewarded-video tracker, music, analytics), the star
// thresholds, and the start-up script that hands over to the main menu "Splash". The game's
// assets are under `assetDir`.
void buildMenuScene(World& world, const std::filesystem::path& assetDir);

}  // namespace hoyo

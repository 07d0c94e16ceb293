#pragma once

#include <filesystem>

namespace hoyo {

class GameObject;
class World;

// The house-ads network's object: its controller and the panels it finds by position
// (interstitial panel with view holder and close button, banner panel, rewarded panel with
// close button and countdown), drawn over everything else. A later visit of the scene that
// builds it reuses the one kept from the first. Pages packaged with the game are read from
// `assetDir`.
GameObject& buildRedNuestra(World& world, const std::filesystem::path& assetDir);

}  // namespace hoyo

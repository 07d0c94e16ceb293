#pragma once

namespace hoyo {

class GameObject;
class World;

// The house-ads network's object: its controller and the panels it finds by position
// (interstitial panel with view holder and close button, banner panel, rewarded panel with
// close button and countdown), drawn over everything else. A later visit of the scene that
// builds it reuses the one kept from the first.
GameObject& buildRedNuestra(World& world);

}  // namespace hoyo

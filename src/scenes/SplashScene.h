#pragma once

namespace hoyo {

class World;

// The main menu "Splash": the title, play, settings, share, rate and more games, and the
// settings panel with the mute toggle, the privacy policy and the ad settings.
void buildSplashScene(World& world);

}  // namespace hoyo

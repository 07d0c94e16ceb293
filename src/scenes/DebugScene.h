#pragma once

namespace hoyo {

class World;

// "Debug": a coin counter with the reward button and a readiness tracker, for trying the
// rewarded-video path by hand. The mediation itself comes from the start-up scene.
void buildDebugScene(World& world);

}  // namespace hoyo

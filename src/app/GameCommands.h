#pragma once

namespace hoyo {

class Automation;
class ScriptHost;
class World;
class ballController;

// Script commands for play: level N, shoot DX DZ, wait-rest, state.
void addGameCommands(Automation& automation);

// The same steps for tools that drive the game in-process (the course bot).
ballController* currentLevel(World& world);
void startLevel(World& world, int level);
// Presses on the ball, pulls by (dx, 0, dz) in world units and lets go; false when no
// level is being played.
bool shootPull(ScriptHost& host, float dx, float dz);
// Runs frames until the post-shot sequence has finished, or 30 s of game time.
void waitForRest(ScriptHost& host);

}  // namespace hoyo

#pragma once

namespace hoyo {

class Automation;

// Script commands for play: level N, shoot DX DZ, wait-rest, state.
void addGameCommands(Automation& automation);

}  // namespace hoyo

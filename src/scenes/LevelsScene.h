#pragma once

namespace hoyo {

class World;

// The level select "Levels": sixty level buttons in a 10 x 6 grid under "Spacer", a back
// button, the encouragement message and the popup of the publisher's other apps.
void buildLevelsScene(World& world);

}  // namespace hoyo

#pragma once

namespace hoyo {

class World;

// A small scene for automation checks: a spinning object that counts its frames.
void buildTestScene(World& world);

}  // namespace hoyo

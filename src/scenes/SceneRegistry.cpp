#include "scenes/SceneRegistry.h"

#include "platform/engine/World.h"
#include "scenes/TestScene.h"

namespace hoyo {

void registerScenes(World& world) {
    world.scenes().add("Test", buildTestScene);
}

std::string firstSceneName() { return "Test"; }

}  // namespace hoyo

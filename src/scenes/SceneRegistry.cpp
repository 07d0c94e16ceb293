/*
 * Connects scene names to the functions that build them and names the scene to start with.
 * Registering only stores the builders.
 */
#include "scenes/SceneRegistry.h"

#include "game/GameNames.h"
#include "platform/engine/World.h"
#include "scenes/CourseLibrary.h"
#include "scenes/DebugScene.h"
#include "scenes/JuegoScene.h"
#include "scenes/LevelsScene.h"
#include "scenes/MenuScene.h"
#include "scenes/Sceneries.h"
#include "scenes/SplashScene.h"
#include "scenes/TestScene.h"

namespace hoyo {

void registerScenes(World& world, const std::filesystem::path& assetDir) {
    world.scenes().add(names::kSceneTest, buildTestScene);
    // This builder needs the asset folder too, so the lambda adds it. It captures a copy because
    // it can run after registerScenes has returned.
    world.scenes().add(names::kSceneMenu, [assetDir](World& w) { buildMenuScene(w, assetDir); });
    world.scenes().add(names::kSceneJuego, buildJuegoScene);
    world.scenes().add(names::kSceneSplash, buildSplashScene);
    world.scenes().add(names::kSceneLevels, buildLevelsScene);
    world.scenes().add(names::kSceneDebug, buildDebugScene);
    registerSceneries(world);
    registerCourses(world, assetDir / "courses");
}

// Must be a name registered above.
std::string firstSceneName() { return names::kSceneMenu; }

}  // namespace hoyo

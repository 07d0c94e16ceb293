#include "scenes/SceneRegistry.h"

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
    world.scenes().add("Test", buildTestScene);
    world.scenes().add("Menu", [assetDir](World& w) { buildMenuScene(w, assetDir); });
    world.scenes().add("Juego", buildJuegoScene);
    world.scenes().add("Splash", buildSplashScene);
    world.scenes().add("Levels", buildLevelsScene);
    world.scenes().add("Debug", buildDebugScene);
    registerSceneries(world);
    registerCourses(world, assetDir / "courses");
}

std::string firstSceneName() { return "Menu"; }

}  // namespace hoyo

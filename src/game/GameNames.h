#pragma once

#include <string>
#include <string_view>

// Names that two sides of the game must agree on: the side that creates a scene, resource,
// object or tag and the side that looks it up. Change one here and both follow.
namespace hoyo::names {

// Scenes, registered in scenes/SceneRegistry.cpp and loaded by these names (scripts,
// --scene and the scene lists of the ad configuration use them too).
inline constexpr const char* kSceneMenu = "Menu";  // start-up: hands over to "Splash"
inline constexpr const char* kSceneSplash = "Splash";
inline constexpr const char* kSceneLevels = "Levels";
inline constexpr const char* kSceneJuego = "Juego";
inline constexpr const char* kSceneDebug = "Debug";
inline constexpr const char* kSceneTest = "Test";

// Tags: the ball, and the course's triggers the ball reacts to.
inline constexpr const char* kTagPlayer = "Player";
inline constexpr const char* kTagHoyo = "hoyo";          // in the cup: holed
inline constexpr const char* kTagAreaHoyo = "areahoyo";  // around the cup: water does not reset
inline constexpr const char* kTagOcean = "ocean";        // water and out of bounds: back to the last rest
inline constexpr const char* kTagBorde = "borde";        // walls: the knock sound

// The objects of a built course (scenes/CourseBuilder.cpp), found by the scenery, the
// footprint and the ball.
inline constexpr const char* kCourseFloor = "Floor";
inline constexpr const char* kCourseWalls = "Walls";
inline constexpr const char* kCourseWaterPrefix = "Water ";  // "Water 1", "Water 2", ...
inline constexpr const char* kCourseSpawn = "Spawn";
inline constexpr const char* kCourseDecor = "Decor";
inline constexpr const char* kHoleParent = "Final";
inline constexpr const char* kHolePiece = "mesh_TrackGrassHole_01_Hole";
inline constexpr const char* kHoleObject = "Hoyo";
inline constexpr const char* kHoleArea = "AreaHoyo";
// The hole object's path under a course instance.
inline constexpr const char* kHolePath = "Final/mesh_TrackGrassHole_01_Hole/Hoyo";

// Course resources are "Prefabs/Niveles/P<level>"; the engine names an instance after the
// resource's last path element plus "(Clone)", so level 7 is played as "P7(Clone)".
inline constexpr const char* kCourseResourcePrefix = "Prefabs/Niveles/";
inline constexpr const char* kCourseNamePrefix = "P";
inline constexpr const char* kCloneSuffix = "(Clone)";

inline std::string courseResource(int level) {
    return std::string(kCourseResourcePrefix) + kCourseNamePrefix + std::to_string(level);
}
inline std::string courseInstance(int level) { return kCourseNamePrefix + std::to_string(level) + kCloneSuffix; }
inline std::string holePathOf(int level) { return courseInstance(level) + "/" + kHolePath; }

// True for "P<digits>(Clone)", the name of a course being played.
inline bool isCourseInstance(std::string_view name) {
    const std::string_view prefix = kCourseNamePrefix, suffix = kCloneSuffix;
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
        return false;
    for (char c : name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()))
        if (c < '0' || c > '9') return false;
    return true;
}

// The four scenery resources (scenes/Sceneries.cpp), laid around the course by level.
inline constexpr const char* kSceneryGrass = "Prefabs/Escenarios/Escenario1";
inline constexpr const char* kSceneryWater = "Prefabs/Escenarios/Escenario2";
inline constexpr const char* kSceneryDesert = "Prefabs/Escenarios/Escenario3";
inline constexpr const char* kSceneryBeach = "Prefabs/Escenarios/Escenario4";

}  // namespace hoyo::names

#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "courses/CourseData.h"

namespace hoyo {

// Reads course files (JSON, see docs/courses.md). A bad file is an error text naming the
// file and the member at fault, never a crash.
class CourseFile {
public:
    // What a course may hold: room for any phone minigolf hole, while keeping the floor
    // grid, the walls and the number of objects small enough for a phone (docs/courses.md
    // lists them).
    static constexpr std::size_t kMaxBytes = 256 * 1024;
    static constexpr double kMaxCoordinate = 200.0;   // every x, y and z, and every height
    static constexpr double kMaxFairwaySide = 100.0;  // the fairway's bounding rectangle...
    static constexpr double kMaxFairwayArea = 4096.0; // ...and its area, in square units
    static constexpr std::size_t kMaxPieces = 64;
    static constexpr std::size_t kMaxObstacles = 100;
    static constexpr std::size_t kMaxWater = 16;
    static constexpr double kMaxWaterArea = 4096.0;   // all water surfaces together
    static constexpr std::size_t kMaxOpenEdges = 32;
    static constexpr std::size_t kMaxSurfaces = 64;
    static constexpr std::size_t kMaxMovers = 32;
    static constexpr double kMinMoverPeriod = 0.5;  // seconds, either way round
    static constexpr double kMaxMoverPeriod = 60.0;
    static constexpr double kMaxMoverTravel = 50.0;  // each part of a slider's travel
    static constexpr double kMaxBounce = 1.5;
    static constexpr std::size_t kMaxDecor = 200;
    static constexpr std::size_t kMaxDrops = 32;
    static constexpr double kMinDecorSize = 0.1, kMaxDecorSize = 10.0;
    // A tunnel's inside must let the ball (0.2 across) roll through without touching it.
    static constexpr double kMinTunnelWidth = 0.3;
    static constexpr double kMinTunnelHeight = 0.25;
    static constexpr double kMaxObstacleSize = 20.0;
    static constexpr double kMaxGradient = 2.0;
    static constexpr double kMaxBumpHeight = 10.0;
    static constexpr double kMaxWallHeight = 5.0;
    static constexpr double kMaxWallThickness = 2.0;
    static constexpr std::size_t kMaxNameLength = 200;
    static constexpr int kLevels = 60;
    static constexpr int kSceneries = 4;

    // The decoration kinds a course may place.
    static const std::vector<std::string>& decorKinds();

    static std::optional<CourseData> parse(const std::string& text, const std::string& name, std::string& error);
    // Only a regular file of at most kMaxBytes is read: a named pipe or a folder is refused
    // at once.
    static std::optional<CourseData> load(const std::filesystem::path& file, std::string& error);
    // Every *.json file of a folder, in name order. A file that cannot be read, or that
    // gives a level an earlier file already gave, is an error line naming it; the others are
    // still read.
    static std::vector<CourseData> loadFolder(const std::filesystem::path& folder);
};

}  // namespace hoyo

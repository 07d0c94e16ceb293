#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "courses/CourseFile.h"

namespace hoyo::test {

// The heaviest courses CourseFile accepts, for the limit tests and the benchmark.
enum class LargestCourse {
    // A full fairway of the largest area under as many curves as the pieces allow, listed
    // first so that every floor cell tests them all; every obstacle, water surface and open
    // edge the limits allow.
    Cells,
    // The same number of pieces as separate rings: the longest outline, so the most walls.
    Outline,
};

inline std::string largestCourse(LargestCourse kind) {
    using nlohmann::json;
    const double side = 64.0;  // 64 x 64 = CourseFile::kMaxFairwayArea
    static_assert(CourseFile::kMaxFairwayArea == 64.0 * 64.0 && CourseFile::kMaxFairwaySide >= 64.0);
    json c = {{"level", CourseFile::kLevels}, {"name", std::string(CourseFile::kMaxNameLength, 'x')}};
    json pieces = json::array();
    const int rings = static_cast<int>(CourseFile::kMaxPieces) - (kind == LargestCourse::Cells ? 1 : 0);
    // Rings 3.5 wide on an 8 x 8 lattice of 8-unit squares.
    for (int k = 0; k < rings; ++k) {
        double cx = -side / 2 + 4.0 + 8.0 * (k % 8), cz = -side / 2 + 4.0 + 8.0 * (k / 8);
        pieces.push_back({{"type", "curve"}, {"centre", {cx, cz}}, {"r0", 0.5}, {"r1", 3.99}, {"a0", 0}, {"a1", 360}});
    }
    if (kind == LargestCourse::Cells)
        pieces.push_back({{"type", "flat"}, {"from", {-side / 2, -side / 2}}, {"to", {side / 2, side / 2}}});
    c["pieces"] = pieces;
    // On the first ring, clear of its edges.
    c["spawn"] = {-side / 2 + 4.0, 0, -side / 2 + 4.0 + 2.0};
    c["hole"] = {-side / 2 + 4.0 + 2.0, 0, -side / 2 + 4.0};
    json obstacles = json::array();
    for (std::size_t k = 0; k < CourseFile::kMaxObstacles; ++k)
        obstacles.push_back({{"shape", k % 2 ? "box" : "cylinder"},
                             {"at", {-30.0 + 0.6 * static_cast<double>(k), 0, 30.0}},
                             {"size", {0.5, 0.3, 0.5}},
                             {"yaw", 15.0 * static_cast<double>(k % 24)}});
    c["obstacles"] = obstacles;
    // Water around the fairway, all of its allowance.
    json water = json::array();
    const double band = CourseFile::kMaxWaterArea / static_cast<double>(CourseFile::kMaxWater) / side;
    for (std::size_t k = 0; k < CourseFile::kMaxWater; ++k) {
        double z = side / 2 + band * static_cast<double>(k);
        water.push_back({{"from", {-side / 2, z}}, {"to", {side / 2, z + band}}, {"y", -0.35}});
    }
    c["water"] = water;
    json edges = json::array();
    for (std::size_t k = 0; k < CourseFile::kMaxOpenEdges; ++k) {
        double x = -side / 2 + 2.0 * static_cast<double>(k);
        edges.push_back({{"from", {x, side / 2 - 0.2}}, {"to", {x + 1.0, side / 2 + 0.2}}});
    }
    c["openEdges"] = edges;
    return c.dump(1);
}

}  // namespace hoyo::test

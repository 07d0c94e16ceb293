#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/MeshData.h"
#include "courses/CourseData.h"

namespace hoyo {

// Turns a course into geometry: one welded floor mesh (so a ball rolls over the seams
// between pieces), with the cup cut into it, and the border walls along its outline.
class CourseGeometry {
public:
    static constexpr float kCell = 0.25f;       // floor grid spacing
    static constexpr float kCupRadius = 0.24f;
    static constexpr float kCupDepth = 0.3f;
    static constexpr int kHoleBlock = 2;        // cells on each side of the hole replaced by the cup ring
    // A grid larger than this is not built (a problem instead). CourseFile's bounds keep
    // every course it accepts well below it; this guards data made any other way.
    static constexpr std::int64_t kMaxCells = std::int64_t{1} << 18;

    // A straight run of border wall, for the walls' trigger boxes.
    struct WallRun {
        glm::vec3 from, to;  // on the floor, at the wall's inner face
        glm::vec3 outward;   // unit normal pointing away from the fairway
    };

    explicit CourseGeometry(const CourseData& course);

    // Height of the fairway at (x, z); none outside every piece.
    std::optional<float> heightAt(glm::vec2 xz) const;
    const MeshData& floor() const { return floor_; }
    const MeshData& walls() const { return walls_; }
    // The cup's wall and bottom, apart from the floor: the rim is a real edge, not a seam
    // to smooth over.
    const MeshData& cup() const { return cup_; }
    const std::vector<WallRun>& wallRuns() const { return runs_; }
    // One mesh per surface patch, in the course's order: the part of the fairway where that
    // patch wins, a hair above the floor, for the eye only (the floor mesh is what the ball
    // rolls on, so a patch's edge is no seam).
    const std::vector<MeshData>& surfaceMeshes() const { return surfaces_; }
    float lowestFloor() const { return lowest_; }
    // The problems found while building (hole off the fairway, spawn off the fairway, a
    // fairway too large or not finite, which leaves the meshes empty).
    const std::vector<std::string>& problems() const { return problems_; }

    static bool pieceContains(const CoursePiece& p, glm::vec2 xz, float eps = 1e-4f);
    static float pieceHeight(const CoursePiece& p, glm::vec2 xz);
    // Height of the pieces at (x, z), the first one listed winning; none outside them all.
    static std::optional<float> heightOn(const std::vector<CoursePiece>& pieces, glm::vec2 xz);
    // Whether every cell that the cup replaces lies on the fairway: the test the builder
    // applies, for the reader to apply first.
    static bool holeClearOfEdge(const CourseData& course);
    // Two pieces meeting at a grid corner with different heights there, away from every
    // drop: the floor would get one cell of steep slope between them.
    struct HeightMismatch {
        std::size_t first, second;  // piece indices, the one listed first at the corner first
        glm::vec2 at;
        float firstHeight, secondHeight;
    };
    static constexpr float kHeightTolerance = 0.01f;
    // Whether a point is on a drop: within half a cell of one of its rectangles, so that a
    // rectangle need not reach the grid corners at the ends of the edge exactly.
    static bool onDrop(const CourseData& course, glm::vec2 p);
    static std::optional<HeightMismatch> heightMismatch(const CourseData& course);
    // The patch at (x, z), the first listed winning; -1 on the plain green.
    static int surfaceAt(const std::vector<CourseSurface>& surfaces, glm::vec2 xz);
    static constexpr float kSurfaceLift = 0.004f;  // a patch's mesh above the floor
    // A curved wall obstacle as a closed mesh in world space: inner and outer faces, top,
    // bottom and end caps, in steps of at most 5 degrees.
    static MeshData arcWall(const CourseObstacle& arc);

private:
    bool gridFits();
    bool covered(int i, int j) const;
    bool inHoleBlock(int i, int j) const;
    glm::vec2 corner(int i, int j) const;
    void buildFloor();
    void buildCup(std::vector<std::uint32_t>& ringBoundary);
    void buildWalls();
    void buildSurfaces();
    void smoothNormals();
    std::uint32_t gridVertex(int i, int j);
    // The vertex of cell (ci, cj)'s corner (i, j): the shared grid vertex, except on a drop,
    // where each height meeting there gets a vertex of its own.
    std::uint32_t cellVertex(int ci, int cj, int i, int j);
    const CoursePiece* pieceOfCell(int i, int j) const;
    void buildCliffs();
    std::uint32_t addVertex(glm::vec3 p, glm::vec3 n);

    const CourseData& course_;
    int i0_ = 0, i1_ = 0, j0_ = 0, j1_ = 0;  // cell index range, cell (i, j) spans corner(i, j)..corner(i+1, j+1)
    std::vector<char> covered_;
    std::vector<std::int64_t> gridIndex_;
    std::map<std::tuple<int, int, std::int64_t>, std::uint32_t> dropVertices_;
    MeshData floor_, walls_, cup_;
    std::vector<MeshData> surfaces_;
    std::vector<WallRun> runs_;
    float lowest_ = 0.0f;
    std::vector<std::string> problems_;
};

}  // namespace hoyo

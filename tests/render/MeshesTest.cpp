/*
 * Checks the mesh builders and the OBJ reader by measuring the triangles they produce, not by
 * comparing stored vertex lists. The helpers test indices, volume, winding, texture orientation
 * and closedness, and the tests combine them as each shape allows: solids must be closed, while a
 * plane is checked by area. Bad sizes and outlines must throw with a reason, whereas bad OBJ text
 * or files give an empty handle and a message. expectWellFormed comes before the other helpers,
 * which look up vertices without checking the indices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <tuple>

#include <unistd.h>

#include <glm/gtc/constants.hpp>

#include "platform/engine/Log.h"
#include "platform/render/Meshes.h"

namespace hoyo {
namespace {

// The corner counts places in the index list, not in the positions: triangle t has the corners 3t,
// 3t + 1 and 3t + 2.
glm::vec3 vertex(const MeshData& m, std::size_t corner) { return m.positions[m.indices[corner]]; }

// Divergence theorem: positive only when the triangles face out.
double signedVolume(const MeshData& m) {
    // Each triangle forms a tetrahedron with the origin, whose signed volume is a sixth of the
    // triple product. For a closed mesh the parts outside the solid cancel, so the origin may lie
    // anywhere.
    double v = 0.0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3)
        v += glm::dot(vertex(m, i), glm::cross(vertex(m, i + 1), vertex(m, i + 2))) / 6.0;
    return v;
}

// Returns void because a failing ASSERT leaves the function with a plain return.
void expectWellFormed(const MeshData& m, const std::string& name) {
    ASSERT_FALSE(m.indices.empty()) << name;
    EXPECT_EQ(m.indices.size() % 3, 0u) << name;
    EXPECT_EQ(m.normals.size(), m.positions.size()) << name;
    EXPECT_EQ(m.uvs.size(), m.positions.size()) << name;
    for (std::uint32_t i : m.indices) ASSERT_LT(i, m.positions.size()) << name;
    for (const glm::vec3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << name;
}

// Each triangle's winding agrees with the normals of its corners.
int windingDisagreements(const MeshData& m) {
    int bad = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        // The cross product of two edges points to the side the triangle faces. A triangle without
        // area gives a zero vector and counts as a disagreement too, once per corner.
        glm::vec3 n = glm::cross(vertex(m, i + 1) - vertex(m, i), vertex(m, i + 2) - vertex(m, i));
        for (int k = 0; k < 3; ++k)
            if (glm::dot(n, m.normals[m.indices[i + k]]) <= 0.0f) ++bad;
    }
    return bad;
}

// Seen from outside, u runs right and v up: in our left-handed view an outward triangle
// appears clockwise, so its uv triangle must be clockwise too.
int mirroredTextureTriangles(const MeshData& m) {
    int bad = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        glm::vec2 a = m.uvs[m.indices[i]], b = m.uvs[m.indices[i + 1]], c = m.uvs[m.indices[i + 2]];
        // Twice the signed uv area, positive when counter-clockwise. For example (0,0), (0,1),
        // (1,1) gives -1 and passes, while (0,0), (1,0), (1,1) gives 1 and counts as mirrored. The
        // small threshold lets triangles without uv area pass.
        float det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (det > 1e-9f) ++bad;
    }
    return bad;
}

// Every edge, matched by position, is walked once each way: the surface has no holes.
int unmatchedEdges(const MeshData& m) {
    // Rounds to steps of 1e-4, so that corners stored several times for their own normals or uvs
    // still count as one point.
    auto key = [](glm::vec3 p) { return std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)); };
    std::map<std::pair<decltype(key({})), decltype(key({}))>, int> edges;
    for (std::size_t i = 0; i < m.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            auto a = key(vertex(m, i + k)), b = key(vertex(m, i + (k + 1) % 3));
            // A neighbour that walks the same edge from b to a undoes both changes, which leaves
            // zero. Two neighbours with opposite winding walk it the same way and leave 2 and -2.
            ++edges[{a, b}];
            --edges[{b, a}];
        }
    int unmatched = 0;
    for (const auto& e : edges) unmatched += std::abs(e.second);
    // An unmatched edge shows up under both of its directions, hence the half. A lone triangle
    // leaves six entries of size 1, which makes three edges.
    return unmatched / 2;
}

// Counter-clockwise, with an inward corner at (1, 1). Its area is 2 + 1 = 3, so an extrusion by
// 0.5 has the volume 1.5.
const std::vector<glm::vec2> kLShape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

TEST(Meshes, SolidsAreClosedFaceOutwardsAndHaveTheirVolume) {
    struct Case {
        std::string name;
        MeshHandle mesh;
        double volume, tolerance;
    };
    // An n-gon with corners at radius 1 has the area n / 2 * sin(2 pi / n), here about 3.121. The
    // cylinder is measured against this and not against pi, which its flat sides do not reach.
    const double prism32 = 16.0 * std::sin(glm::two_pi<double>() / 32.0);  // area of a 32-gon, r = 1
    // The reversed outline and the one that repeats its first point must both give the same solid
    // as kLShape.
    std::vector<glm::vec2> clockwiseL(kLShape.rbegin(), kLShape.rend());
    std::vector<glm::vec2> closedL = kLShape;
    closedL.push_back(kLShape.front());
    // The ramp is half a box: 2 * 1 * 4 / 2 = 4. The sphere is compared with the true ball, so its
    // tolerance is wider to cover the flat facets.
    const Case cases[] = {
        {"box", Meshes::box({2, 3, 4}), 24.0, 1e-4},
        {"cylinder", Meshes::cylinder(1.0f, 2.0f, 32), prism32 * 2.0, 1e-3},
        {"sphere", Meshes::sphere(1.0f, 64, 32), 4.0 / 3.0 * glm::pi<double>(), 0.05},
        {"ramp", Meshes::ramp(2.0f, 1.0f, 4.0f), 4.0, 1e-4},
        {"concave extrusion", Meshes::extrude(kLShape, 0.5f), 1.5, 1e-4},
        {"clockwise extrusion", Meshes::extrude(clockwiseL, 0.5f), 1.5, 1e-4},
        {"closed outline", Meshes::extrude(closedL, 0.5f), 1.5, 1e-4},
    };
    for (const Case& c : cases) {
        const MeshData& m = *c.mesh;
        expectWellFormed(m, c.name);
        EXPECT_NEAR(signedVolume(m), c.volume, c.tolerance) << c.name;
        EXPECT_EQ(unmatchedEdges(m), 0) << c.name;
        EXPECT_EQ(windingDisagreements(m), 0) << c.name;
        EXPECT_EQ(mirroredTextureTriangles(m), 0) << c.name;
    }
}

TEST(Meshes, PlaneLiesOnTheGroundFacingUpWithItsDivisions) {
    MeshHandle plane = Meshes::plane(4.0f, 2.0f, 8, 3);
    const MeshData& m = *plane;
    expectWellFormed(m, "plane");
    // 8 by 3 cells need 9 by 4 grid points, and two triangles per cell make six indices.
    EXPECT_EQ(m.positions.size(), 9u * 4u);
    EXPECT_EQ(m.indices.size(), 8u * 3u * 6u);
    double area = 0.0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        glm::vec3 n = glm::cross(vertex(m, i + 1) - vertex(m, i), vertex(m, i + 2) - vertex(m, i));
        EXPECT_GT(n.y, 0.0f);
        area += glm::length(n) / 2.0;
    }
    EXPECT_NEAR(area, 8.0, 1e-4);
    for (const glm::vec3& p : m.positions) {
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_LE(std::abs(p.x), 2.0f);
        EXPECT_LE(std::abs(p.z), 1.0f);
    }
    EXPECT_EQ(mirroredTextureTriangles(m), 0);
}

TEST(Meshes, RampRisesAlongPlusZFromTheGround) {
    MeshHandle ramp = Meshes::ramp(1.0f, 0.5f, 2.0f);
    float highestAtBack = 0.0f;
    for (const glm::vec3& p : ramp->positions) {
        EXPECT_GE(p.y, 0.0f);
        if (p.z > 0) highestAtBack = std::max(highestAtBack, p.y);
        // With no vertex allowed above the ground at negative z, the slope has to start at that
        // end and reach its full 0.5 on the positive side.
        if (p.z < 0) {
            EXPECT_EQ(p.y, 0.0f) << "the low end meets the ground";
        }
    }
    EXPECT_EQ(highestAtBack, 0.5f);
}

TEST(Meshes, BadSizesAndOutlinesAreRefusedWithAReason) {
    struct Case {
        std::string name;
        std::function<void()> make;
        std::string reason;
    };
    // Two cases look alike but need different checks. The repeated points leave just two distinct
    // ones. The bow tie has a net signed area of 1.5, so a test for zero area would let it through
    // and the crossing edges must be found.
    const Case cases[] = {
        {"zero box", [] { Meshes::box({1, 0, 1}); }, "height"},
        {"negative radius", [] { Meshes::sphere(-1.0f); }, "radius"},
        {"nan height", [] { Meshes::cylinder(1.0f, std::nanf("")); }, "height"},
        {"two segments", [] { Meshes::cylinder(1.0f, 1.0f, 2); }, "segments"},
        {"no plane divisions", [] { Meshes::plane(1, 1, 0, 1); }, "division"},
        {"two points", [] { Meshes::extrude({{0, 0}, {1, 0}}, 1.0f); }, "three"},
        {"repeated points", [] { Meshes::extrude({{0, 0}, {1, 0}, {1, 0}, {0, 0}}, 1.0f); }, "three"},
        {"flat outline", [] { Meshes::extrude({{0, 0}, {1, 0}, {2, 0}}, 1.0f); }, "area"},
        {"bow tie", [] { Meshes::extrude({{0, 0}, {3, 2}, {3, 0}, {0, 3}}, 1.0f); }, "crosses"},
    };
    for (const Case& c : cases) {
        try {
            c.make();
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const std::invalid_argument& e) {
            // Looks for one telling word, so the rest of the message may be reworded freely.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

// The faces use position/uv/normal indices that count from 1. The lines starting with #, o, mtllib
// and s carry no geometry and must not make the reader fail.
constexpr const char* kCubeObj = R"(# a unit cube made of quads
o cube
mtllib cube.mtl
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
v 0 0 1
v 1 0 1
v 1 1 1
v 0 1 1
vn 0 0 -1
vn 0 0 1
vn -1 0 0
vn 1 0 0
vn 0 -1 0
vn 0 1 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
s off
f 1/1/1 4/4/1 3/3/1 2/2/1
f 5/2/2 6/1/2 7/4/2 8/3/2
f 1/2/3 5/1/3 8/4/3 4/3/3
f 2/1/4 3/4/4 7/3/4 6/2/4
f 1/1/5 2/2/5 6/3/5 5/4/5
f 4/1/6 8/4/6 7/3/6 3/2/6
)";

TEST(Meshes, ObjQuadsBecomeTrianglesWithTheFilesNormals) {
    std::string error;
    MeshHandle cube = Meshes::parseObj(kCubeObj, error);
    ASSERT_TRUE(cube) << error;
    expectWellFormed(*cube, "obj cube");
    // Six quads, two triangles each, three corners per triangle.
    EXPECT_EQ(cube->indices.size(), 36u);
    EXPECT_EQ(cube->positions.size(), 24u) << "corners shared only where position, uv and normal all match";
    EXPECT_NEAR(signedVolume(*cube), 1.0, 1e-5);
    EXPECT_EQ(windingDisagreements(*cube), 0);
}

TEST(Meshes, ObjWithoutNormalsGetsFaceNormalsAndNegativeIndicesCountBack) {
    std::string error;
    // With three vertices, -3 is the first and -1 the last. The order turns from +z to +x, so the
    // computed normal must be +y. One line ends in \r\n, which must be read like the others.
    MeshHandle tri = Meshes::parseObj("v 0 0 0\nv 0 0 1\nv 1 0 0\r\nvt 0.5 0.25\nf -3/1 -2/1 -1/1\n", error);
    ASSERT_TRUE(tri) << error;
    ASSERT_EQ(tri->indices.size(), 3u);
    for (const glm::vec3& n : tri->normals) EXPECT_NEAR(n.y, 1.0f, 1e-6f);
    for (const glm::vec2& uv : tri->uvs) EXPECT_EQ(uv, glm::vec2(0.5f, 0.25f));
}

TEST(Meshes, MalformedObjNamesTheLine) {
    struct Case {
        std::string text, error;
    };
    const std::string three = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    const Case cases[] = {
        {"f 1 2 3\n", "line 1: face corner \"1\" refers to a missing element"},
        {"v 1 2\n", "line 1: a vertex needs three numbers"},
        {three + "f 1 2 x\n", "line 4: bad face corner \"x\""},
        {three + "f 1 2\n", "line 4: a face needs at least three corners"},
        {three + "f 1/1 2 3\n", "line 4: face corner \"1/1\" refers to a missing element"},
        {three + "f 1 2 4\n", "line 4: face corner \"4\" refers to a missing element"},
        {three + "f 1 2 -4\n", "line 4: face corner \"-4\" refers to a missing element"},
        {three + "vn 0 1\n", "line 4: a normal needs three numbers"},
        {three, "no faces"},
        {"", "no faces"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Meshes::parseObj(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(Meshes, LoadReadsAFileAndLogsWhatIsWrongWithABadOne) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("hoyo-meshes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "cube.obj") << kCubeObj;
    // There is a single vertex, so corner 2 in the second line refers to nothing.
    std::ofstream(dir / "broken.obj") << "v 0 0 0\nf 1 1 2\n";
    // Capturing has to start before the loads, because load reports the reason in the log and
    // returns just an empty handle.
    LogCapture log;
    MeshHandle cube = Meshes::load(dir / "cube.obj");
    ASSERT_TRUE(cube);
    EXPECT_EQ(cube->indices.size(), 36u);
    EXPECT_FALSE(Meshes::load(dir / "broken.obj"));
    EXPECT_TRUE(log.contains("broken.obj: line 2: face corner \"2\" refers to a missing element"));
    EXPECT_FALSE(Meshes::load(dir / "missing.obj"));
    EXPECT_TRUE(log.contains("cannot read the mesh file " + (dir / "missing.obj").string()));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hoyo

// Feeds bytes to the course reader as a file's text; a course it accepts is built by the
// geometry builder, which must then find no problem the reader missed and make only sound
// meshes (floor, walls with cliffs, cup, surface patches, arcs), and movers stay posed.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "courses/CourseFile.h"
#include "courses/CourseGeometry.h"
#include "courses/MoverMotion.h"

namespace {

// Finite positions and indices that name a vertex; anything else is a bug to crash on.
void checkMesh(const hoyo::MeshData& m) {
    for (const glm::vec3& p : m.positions)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) std::abort();
    for (std::uint32_t i : m.indices)
        if (i >= m.positions.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    // parse reports every bad input as an error text; it throws nothing.
    std::optional<hoyo::CourseData> course = hoyo::CourseFile::parse(text, "fuzz.json", error);
    if (!course) {
        if (error.rfind("course fuzz.json: ", 0) != 0) std::abort();
        return 0;
    }
    hoyo::CourseGeometry geometry(*course);
    if (!geometry.problems().empty()) std::abort();
    checkMesh(geometry.floor());
    checkMesh(geometry.walls());
    checkMesh(geometry.cup());
    for (const hoyo::MeshData& m : geometry.surfaceMeshes()) checkMesh(m);
    for (const hoyo::CourseObstacle& o : course->obstacles)
        if (o.shape == hoyo::CourseObstacle::Shape::Arc) checkMesh(hoyo::CourseGeometry::arcWall(o));
    // A mover's pose stays finite at any time, hours in too.
    for (const hoyo::CourseMover& m : course->movers)
        for (double t : {0.0, 0.37, 1e5}) {
            hoyo::MoverMotion::Pose p = hoyo::MoverMotion::poseAt(m, 0.0f, t);
            if (!std::isfinite(p.position.x + p.position.y + p.position.z) ||
                !std::isfinite(p.rotation.w + p.rotation.x + p.rotation.y + p.rotation.z))
                std::abort();
        }
    return 0;
}

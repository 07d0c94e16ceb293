#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace hoyo {

struct MeshData;
using MeshHandle = std::shared_ptr<const MeshData>;

// Triangle geometry shared by drawing and by mesh colliders. Indices list triangles,
// counter-clockwise when seen from outside: cross(b - a, c - a) points out of the surface.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    // A solid's whole surface: seen from outside, every face turned away lies behind one
    // turned towards the eye, so those can be skipped where only the nearest counts.
    bool closed = false;
    // A stand-in with fewer triangles, which a camera draws where this mesh is less than
    // coarserBelowPixels tall on screen. Colliders and shadows always use this mesh.
    MeshHandle coarser;
    float coarserBelowPixels = 0.0f;
};

}  // namespace hoyo

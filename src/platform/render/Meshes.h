#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/MeshData.h"

namespace hoyo {

// Mesh generators with normals and UVs. Sizes are in metres; a bad size throws
// std::invalid_argument. Every triangle is wound so that cross(b - a, c - a) points out
// of the solid; texture u runs to the right and v up as a face is seen from outside.
class Meshes {
public:
    // Centred on the origin.
    static MeshHandle box(const glm::vec3& size);
    static MeshHandle cylinder(float radius, float height, int segments = 32);  // axis y
    static MeshHandle sphere(float radius, int segments = 32, int rings = 16);
    // On y = 0 facing up, centred; subdivided for water and hills.
    static MeshHandle plane(float width, float depth, int divisionsX = 1, int divisionsZ = 1);
    // A wedge on y = 0, centred in x and z, rising along +z from 0 to height.
    static MeshHandle ramp(float width, float height, float length);
    // A simple polygon of (x, z) points, either winding, extruded from y = 0 to height.
    static MeshHandle extrude(const std::vector<glm::vec2>& outline, float height);
    // The mesh with a stand-in drawn where it is less than belowPixels tall on screen.
    static MeshHandle withCoarser(const MeshHandle& mesh, MeshHandle coarser, float belowPixels);

    // A Wavefront OBJ file (v, vt, vn and polygon f lines; the rest is ignored). Null and an
    // error line naming the file when it can't be read or is malformed.
    static MeshHandle load(const std::filesystem::path& file);
    // The same from text; null and a reason ("line 7: ...") when it is malformed.
    static MeshHandle parseObj(const std::string& text, std::string& error);
};

}  // namespace hoyo

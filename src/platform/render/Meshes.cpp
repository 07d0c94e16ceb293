/*
 * Builds triangle meshes from shape sizes, a 2D outline or Wavefront OBJ text. The shape builders
 * check their arguments, fill a local MeshData and move it into a shared handle through finish or
 * finishSolid. They leave winding to addTriangle, which turns each triangle towards an outward
 * direction, while OBJ faces keep the file's corner order. Extrusion first makes the outline
 * counter-clockwise, because its wall normals and the ear clipping depend on that. Bad shape
 * arguments throw std::invalid_argument, but OBJ problems give a null handle and an error text.
 */
#include "platform/render/Meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include <glm/gtc/constants.hpp>

#include "platform/engine/Log.h"

namespace hoyo {
namespace {

void requirePositive(float value, const char* what) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too; infinity passes the comparison and needs the second test.
    if (!(value > 0.0f) || !std::isfinite(value))
        throw std::invalid_argument(str("mesh ", what, " must be a positive number, not ", value));
}

// Appends to all three arrays together, so one index is valid in each of them, and returns that
// index for use in triangles.
std::uint32_t addVertex(MeshData& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// Adds a triangle wound so that its cross product points along `outward`.
void addTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& outward) {
    glm::vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    // The squared length of the cross product is compared, so 1e-20 stands for a length of 1e-10,
    // about two perpendicular edges of 1e-5. The vertices stay in the mesh; only the indices are
    // left out.
    if (glm::dot(n, n) < 1e-20f) return;  // degenerate, as at a sphere's poles
    // Exchanging two corners reverses the cross product, so callers may pass the corners in either
    // order as long as `outward` is roughly right.
    if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A flat quad given bottom-left, bottom-right, top-right, top-left as seen from outside.
void addQuad(MeshData& m, const glm::vec3 (&p)[4], const glm::vec3& normal, glm::vec2 uvScale = {1, 1}) {
    const glm::vec2 uv[4] = {{0, 0}, {uvScale.x, 0}, uvScale, {0, uvScale.y}};
    std::uint32_t i[4];
    // The quad gets four vertices of its own even where it touches another face, which keeps the
    // normals flat and the edges hard.
    for (int k = 0; k < 4; ++k) i[k] = addVertex(m, p[k], normal, uv[k]);
    addTriangle(m, i[0], i[1], i[2], normal);
    addTriangle(m, i[0], i[2], i[3], normal);
}

// Each call makes a new object, and MeshPass caches GPU buffers by MeshData address, so reuse a
// handle to share buffers and instanced draws.
MeshHandle finish(MeshData&& m) { return std::make_shared<const MeshData>(std::move(m)); }
MeshHandle finishSolid(MeshData&& m) {
    // Must be set before finish, since the data is const once it is behind the handle.
    m.closed = true;
    return finish(std::move(m));
}

// Shoelace sum: positive for counter-clockwise points, negative for clockwise. The unit square
// taken counter-clockwise gives 1.
float signedArea(const std::vector<glm::vec2>& poly) {
    float twice = 0.0f;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const glm::vec2& a = poly[i];
        const glm::vec2& b = poly[(i + 1) % poly.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice * 0.5f;
}

// Positive when o, a, b turn left, negative when they turn right, zero when they lie on one line.
float cross2(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Expects a counter-clockwise triangle; points on its border count as inside.
bool insideTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    return cross2(a, b, p) >= 0.0f && cross2(b, c, p) >= 0.0f && cross2(c, a, p) >= 0.0f;
}

// Ear clipping of a counter-clockwise simple polygon; index triples into `poly`.
std::vector<std::array<std::size_t, 3>> triangulate(const std::vector<glm::vec2>& poly) {
    // Holds the corners not yet clipped, as indices into `poly`. The polygon needs at least three
    // points, which cleanOutline ensures, because the last step reads three entries
    // unconditionally.
    std::vector<std::size_t> left(poly.size());
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = i;
    std::vector<std::array<std::size_t, 3>> out;
    // Each round removes one ear, so n points give n - 2 triangles. For the square (0,0), (1,0),
    // (1,1), (0,1) the first ear is {3, 0, 1}, and the remaining corners form {1, 2, 3}.
    while (left.size() > 3) {
        bool clipped = false;
        for (std::size_t i = 0; i < left.size() && !clipped; ++i) {
            std::size_t a = left[(i + left.size() - 1) % left.size()], b = left[i], c = left[(i + 1) % left.size()];
            if (cross2(poly[a], poly[b], poly[c]) <= 0.0f) continue;  // reflex or flat corner
            bool blocked = false;
            // Another corner inside the candidate triangle means the cut would leave the polygon.
            // Points at the same position as one of its corners are ignored, since the inclusive
            // border test would otherwise let them block it.
            for (std::size_t j : left)
                if (j != a && j != b && j != c && poly[j] != poly[a] && poly[j] != poly[b] && poly[j] != poly[c] &&
                    insideTriangle(poly[j], poly[a], poly[b], poly[c]))
                    blocked = true;
            if (blocked) continue;
            out.push_back({a, b, c});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        // Without this exit a round that finds no ear would repeat forever.
        if (!clipped) throw std::invalid_argument("extruded outline crosses itself");
    }
    out.push_back({left[0], left[1], left[2]});
    return out;
}

bool segmentsCross(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& d) {
    float d1 = cross2(c, d, a), d2 = cross2(c, d, b), d3 = cross2(a, b, c), d4 = cross2(a, b, d);
    // The ends of each segment must lie strictly on opposite sides of the other, so segments that
    // merely touch or overlap along a line do not count as crossing.
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

bool selfIntersecting(const std::vector<glm::vec2>& poly) {
    const std::size_t n = poly.size();
    // Tests each pair of edges once, starting two further on because consecutive edges share a
    // point. The cost grows with the square of the point count.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (segmentsCross(poly[i], poly[(i + 1) % n], poly[j], poly[(j + 1) % n])) return true;
        }
    return false;
}

std::vector<glm::vec2> cleanOutline(const std::vector<glm::vec2>& outline) {
    std::vector<glm::vec2> poly;
    for (const glm::vec2& p : outline) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) throw std::invalid_argument("extruded outline has a point that is not a number");
        // Compares with the last point kept, so a run of near-identical points collapses into its
        // first. A zero-length edge would otherwise have no direction for its wall normal.
        if (poly.empty() || glm::distance(poly.back(), p) > 1e-6f) poly.push_back(p);
    }
    // An outline may repeat its first point at the end; the edge back to the start is implied, so
    // the repeat is dropped.
    if (poly.size() > 1 && glm::distance(poly.front(), poly.back()) <= 1e-6f) poly.pop_back();
    if (poly.size() < 3) throw std::invalid_argument("extruded outline needs at least three distinct points");
    if (selfIntersecting(poly)) throw std::invalid_argument("extruded outline crosses itself");
    float area = signedArea(poly);
    if (std::abs(area) < 1e-9f) throw std::invalid_argument("extruded outline encloses no area");
    // Reversing flips the sign of the area, so the result is counter-clockwise whichever way the
    // caller listed the points.
    if (area < 0.0f) std::reverse(poly.begin(), poly.end());
    return poly;
}

}  // namespace

MeshHandle Meshes::box(const glm::vec3& size) {
    requirePositive(size.x, "width");
    requirePositive(size.y, "height");
    requirePositive(size.z, "depth");
    glm::vec3 h = size * 0.5f;
    // Each face: its normal, its right and up axes as seen from outside.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    MeshData m;
    for (const auto& f : faces) {
        // The products are per component, so each axis picks up its own half size. With size (2,
        // 4, 6) the first face has c = (1, 0, 0), u = (0, 0, 3) and v = (0, 2, 0). The box is
        // centred on the origin.
        glm::vec3 c = f[0] * h, u = f[1] * h, v = f[2] * h;
        addQuad(m, {c - u - v, c + u - v, c + u + v, c - u + v}, f[0]);
    }
    return finishSolid(std::move(m));
}

MeshHandle Meshes::cylinder(float radius, float height, int segments) {
    requirePositive(radius, "radius");
    requirePositive(height, "height");
    if (segments < 3) throw std::invalid_argument("a cylinder needs at least 3 segments");
    MeshData m;
    float y0 = -height * 0.5f, y1 = height * 0.5f;
    std::vector<std::uint32_t> bottom, top;
    // Runs one past the last segment: the final column repeats the first position with u = 1
    // instead of 0, so the texture does not run backwards across the seam.
    for (int i = 0; i <= segments; ++i) {
        float u = static_cast<float>(i) / static_cast<float>(segments);
        float a = -u * glm::two_pi<float>();  // u grows to the right as seen from outside
        glm::vec3 n(std::sin(a), 0.0f, std::cos(a));
        bottom.push_back(addVertex(m, {n.x * radius, y0, n.z * radius}, n, {u, 0}));
        top.push_back(addVertex(m, {n.x * radius, y1, n.z * radius}, n, {u, 1}));
    }
    for (int i = 0; i < segments; ++i) {
        // The sum of the two edge normals points out through the middle of the segment, which is
        // enough to choose the winding.
        glm::vec3 out = m.normals[bottom[i]] + m.normals[bottom[i + 1]];
        addTriangle(m, bottom[i], bottom[i + 1], top[i + 1], out);
        addTriangle(m, bottom[i], top[i + 1], top[i], out);
    }
    for (float y : {y0, y1}) {
        glm::vec3 n(0.0f, y > 0 ? 1.0f : -1.0f, 0.0f);
        // The caps need vertices of their own because their normals point along the axis, while
        // those of the wall point sideways.
        std::uint32_t centre = addVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
        std::vector<std::uint32_t> ring;
        for (int i = 0; i <= segments; ++i) {
            float a = static_cast<float>(i) / static_cast<float>(segments) * glm::two_pi<float>();
            glm::vec2 d(std::sin(a), std::cos(a));
            // The texture is a disc cut from the middle of the image; multiplying by n.y mirrors
            // it on the bottom cap, which is seen from the other side.
            ring.push_back(addVertex(m, {d.x * radius, y, d.y * radius}, n, glm::vec2(0.5f) + 0.5f * glm::vec2(d.x, d.y * n.y)));
        }
        for (int i = 0; i < segments; ++i) addTriangle(m, centre, ring[i], ring[i + 1], n);
    }
    return finishSolid(std::move(m));
}

MeshHandle Meshes::sphere(float radius, int segments, int rings) {
    requirePositive(radius, "radius");
    if (segments < 3 || rings < 2) throw std::invalid_argument("a sphere needs at least 3 segments and 2 rings");
    MeshData m;
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / static_cast<float>(rings);
        float polar = (1.0f - v) * glm::pi<float>();  // from the bottom pole up
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float a = -u * glm::two_pi<float>();
            // In floating point the sine of pi is not quite zero. Exact poles make the triangles
            // there truly degenerate, so addTriangle drops them instead of keeping slivers.
            float ring = (r == 0 || r == rings) ? 0.0f : std::sin(polar);  // poles exactly on the axis
            glm::vec3 n(ring * std::sin(a), r == 0 ? -1.0f : r == rings ? 1.0f : std::cos(polar), ring * std::cos(a));
            addVertex(m, n * radius, n, {u, v});
        }
    }
    // Rows hold segments + 1 vertices because of the repeated seam column. With 3 segments and 2
    // rings there are 12 vertices, and 6 of the 12 candidate triangles collapse at the poles.
    auto at = [segments](int r, int s) { return static_cast<std::uint32_t>(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            glm::vec3 out = m.normals[at(r, s)] + m.normals[at(r + 1, s + 1)];
            addTriangle(m, at(r, s), at(r, s + 1), at(r + 1, s + 1), out);
            addTriangle(m, at(r, s), at(r + 1, s + 1), at(r + 1, s), out);
        }
    }
    return finishSolid(std::move(m));
}

MeshHandle Meshes::plane(float width, float depth, int divisionsX, int divisionsZ) {
    requirePositive(width, "width");
    requirePositive(depth, "depth");
    if (divisionsX < 1 || divisionsZ < 1) throw std::invalid_argument("a plane needs at least one division each way");
    MeshData m;
    const glm::vec3 up(0, 1, 0);
    for (int z = 0; z <= divisionsZ; ++z) {
        for (int x = 0; x <= divisionsX; ++x) {
            // One texture covers the whole sheet however finely it is divided, and the same
            // fractions place the vertices around the origin.
            glm::vec2 uv(static_cast<float>(x) / static_cast<float>(divisionsX), static_cast<float>(z) / static_cast<float>(divisionsZ));
            addVertex(m, {(uv.x - 0.5f) * width, 0.0f, (uv.y - 0.5f) * depth}, up, uv);
        }
    }
    // Vertices are stored row by row along x; with divisionsX = 2 a row has 3 of them, so at(1, 1)
    // is 4.
    auto at = [divisionsX](int x, int z) { return static_cast<std::uint32_t>(z * (divisionsX + 1) + x); };
    for (int z = 0; z < divisionsZ; ++z) {
        for (int x = 0; x < divisionsX; ++x) {
            addTriangle(m, at(x, z), at(x + 1, z), at(x + 1, z + 1), up);
            addTriangle(m, at(x, z), at(x + 1, z + 1), at(x, z + 1), up);
        }
    }
    // A sheet encloses no volume, so it goes through finish and is not marked closed.
    return finish(std::move(m));
}

MeshHandle Meshes::ramp(float width, float height, float length) {
    requirePositive(width, "width");
    requirePositive(height, "height");
    requirePositive(length, "length");
    // The base lies at y = 0 rather than being centred in height; the slope climbs from y = 0 at
    // -z to the full height at +z.
    float x = width * 0.5f, z = length * 0.5f;
    MeshData m;
    addQuad(m, {{-x, 0, z}, {x, 0, z}, {x, 0, -z}, {-x, 0, -z}}, {0, -1, 0});
    addQuad(m, {{x, 0, z}, {-x, 0, z}, {-x, height, z}, {x, height, z}}, {0, 0, 1});
    // The slope runs along (0, height, length), and its dot product with (0, length, -height) is
    // zero. The v scale is slope length over base length: height 3 and length 4 give 5 / 4 = 1.25,
    // so the texture is not stretched by the incline.
    addQuad(m, {{-x, 0, -z}, {x, 0, -z}, {x, height, z}, {-x, height, z}}, glm::normalize(glm::vec3(0, length, -height)),
            {1, std::hypot(length, height) / length});
    for (float side : {-1.0f, 1.0f}) {
        glm::vec3 n(side, 0, 0);
        // Seen from outside, +z is to the right on the +x side and to the left on the other.
        auto uvAt = [&](float zPos, float y) { return glm::vec2(0.5f + side * zPos / length, y / height); };
        std::uint32_t a = addVertex(m, {side * x, 0, -z}, n, uvAt(-z, 0));
        std::uint32_t b = addVertex(m, {side * x, 0, z}, n, uvAt(z, 0));
        std::uint32_t c = addVertex(m, {side * x, height, z}, n, uvAt(z, height));
        addTriangle(m, a, b, c, n);
    }
    return finishSolid(std::move(m));
}

MeshHandle Meshes::extrude(const std::vector<glm::vec2>& outline, float height) {
    requirePositive(height, "height");
    std::vector<glm::vec2> poly = cleanOutline(outline);
    MeshData m;
    // Distance walked round the outline, used as u, so the wall texture continues across corners
    // in mesh units. A 2 by 1 rectangle starting with a long side has edges ending at 2, 3, 5 and
    // 6.
    float along = 0.0f;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        glm::vec2 d = b - a;
        // Turns the edge a quarter turn to the right, which is outward only because the outline is
        // counter-clockwise. Outline y becomes z in the mesh.
        glm::vec3 n = glm::normalize(glm::vec3(d.y, 0.0f, -d.x));
        float next = along + glm::length(d);
        std::uint32_t i0 = addVertex(m, {a.x, 0, a.y}, n, {along, 0});
        std::uint32_t i1 = addVertex(m, {b.x, 0, b.y}, n, {next, 0});
        std::uint32_t i2 = addVertex(m, {b.x, height, b.y}, n, {next, height});
        std::uint32_t i3 = addVertex(m, {a.x, height, a.y}, n, {along, height});
        addTriangle(m, i0, i1, i2, n);
        addTriangle(m, i0, i2, i3, n);
        along = next;
    }
    // One triangulation serves both caps, as addTriangle flips the winding for the one facing
    // down.
    auto caps = triangulate(poly);
    for (float y : {0.0f, height}) {
        glm::vec3 n(0, y > 0 ? 1.0f : -1.0f, 0);
        // Each cap appends its vertices in outline order, so adding this offset turns the outline
        // indices into mesh indices.
        auto base = static_cast<std::uint32_t>(m.positions.size());
        for (const glm::vec2& p : poly) addVertex(m, {p.x, y, p.y}, n, {p.x, y > 0 ? p.y : -p.y});
        for (const auto& t : caps)
            addTriangle(m, base + static_cast<std::uint32_t>(t[0]), base + static_cast<std::uint32_t>(t[1]),
                        base + static_cast<std::uint32_t>(t[2]), n);
    }
    return finishSolid(std::move(m));
}

MeshHandle Meshes::withCoarser(const MeshHandle& mesh, MeshHandle coarser, float belowPixels) {
    // Works on a copy because handles point to const data; the given mesh stays unchanged, and the
    // result is a separate mesh with its own address. `mesh` must not be null.
    MeshData m = *mesh;
    m.coarser = std::move(coarser);
    m.coarserBelowPixels = belowPixels;
    return finish(std::move(m));
}

namespace {

struct ObjCorner {
    int v = 0, vt = 0, vn = 0;  // 1-based after resolving; 0 = absent
};

// "7", "7/2", "7//3", "7/2/3", negative indices counting back from the latest.
bool parseCorner(const std::string& token, std::size_t counts[3], ObjCorner& out, std::string& error) {
    int* fields[3] = {&out.v, &out.vt, &out.vn};
    std::stringstream parts(token);
    std::string part;
    // An empty middle part, as in "7//3", leaves that field at 0, meaning absent. An empty first
    // part stops the loop and is reported below as a missing vertex.
    for (int k = 0; k < 3 && std::getline(parts, part, '/'); ++k) {
        if (part.empty()) {
            if (k == 0) break;
            continue;
        }
        std::size_t used = 0;
        long value = 0;
        try {
            value = std::stol(part, &used);
        } catch (const std::exception&) {
            // Text that is not a number, or one too large for long, ends up here; with nothing
            // consumed, the length check below rejects it. That check also catches trailing
            // characters, as in "7a".
            used = 0;
        }
        if (used != part.size() || value == 0) {
            error = "bad face corner \"" + token + "\"";
            return false;
        }
        long count = static_cast<long>(counts[k]);
        // With 5 elements read so far, -1 becomes 5 and -5 becomes 1, while -6 becomes 0 and is
        // refused. The counts are those at the time of the face, so a face can refer only to
        // elements on earlier lines.
        long resolved = value < 0 ? count + value + 1 : value;
        if (resolved < 1 || resolved > count) {
            error = "face corner \"" + token + "\" refers to a missing element";
            return false;
        }
        *fields[k] = static_cast<int>(resolved);
    }
    if (out.v == 0) {
        error = "face corner \"" + token + "\" has no vertex";
        return false;
    }
    return true;
}

// Reads exactly `count` values and leaves the rest of the line unread, so extra numbers after a
// vertex position are ignored.
bool readNumbers(std::istringstream& in, float* out, int count) {
    for (int i = 0; i < count; ++i)
        if (!(in >> out[i]) || !std::isfinite(out[i])) return false;
    return true;
}

// Collects an OBJ file line by line: lines must arrive in file order because faces look up earlier
// elements, and result comes last because it moves the mesh out.
class ObjReader {
public:
    bool line(const std::string& text, std::string& error) {
        std::istringstream in(text);
        std::string kind;
        if (!(in >> kind) || kind[0] == '#') return true;
        float f[3] = {0, 0, 0};
        if (kind == "v") {
            if (!readNumbers(in, f, 3)) return fail(error, "a vertex needs three numbers");
            positions_.emplace_back(f[0], f[1], f[2]);
        } else if (kind == "vt") {
            if (!readNumbers(in, f, 2)) return fail(error, "a texture coordinate needs two numbers");
            uvs_.emplace_back(f[0], f[1]);
        } else if (kind == "vn") {
            if (!readNumbers(in, f, 3)) return fail(error, "a normal needs three numbers");
            glm::vec3 n(f[0], f[1], f[2]);
            // A zero normal is kept as it is, since normalizing it would divide by zero; dropping
            // it would shift the numbering of later normals.
            normals_.push_back(glm::dot(n, n) > 0.0f ? glm::normalize(n) : n);
        } else if (kind == "f") {
            return face(in, error);
        }
        // Other keywords, such as groups and materials, are accepted without effect.
        return true;
    }

    MeshHandle result(std::string& error) {
        // Also true when there were faces but all their triangles were degenerate.
        if (mesh_.indices.empty()) {
            error = "no faces";
            return nullptr;
        }
        return finish(std::move(mesh_));
    }

private:
    bool fail(std::string& error, const char* what) {
        error = what;
        return false;
    }

    bool face(std::istringstream& in, std::string& error) {
        std::vector<ObjCorner> corners;
        std::size_t counts[3] = {positions_.size(), uvs_.size(), normals_.size()};
        for (std::string token; in >> token;) {
            ObjCorner c;
            if (!parseCorner(token, counts, c, error)) return false;
            corners.push_back(c);
        }
        if (corners.size() < 3) return fail(error, "a face needs at least three corners");
        glm::vec3 faceNormal = newellNormal(corners);
        std::vector<std::uint32_t> ids;
        for (const ObjCorner& c : corners) ids.push_back(vertex(c, faceNormal));
        // Splits the face into a fan from its first corner, so a quad gives (0, 1, 2) and (0, 2,
        // 3). This relies on the face being convex.
        for (std::size_t i = 1; i + 1 < ids.size(); ++i) {
            glm::vec3 n = glm::cross(mesh_.positions[ids[i]] - mesh_.positions[ids[0]], mesh_.positions[ids[i + 1]] - mesh_.positions[ids[0]]);
            if (glm::dot(n, n) < 1e-20f) continue;
            mesh_.indices.insert(mesh_.indices.end(), {ids[0], ids[i], ids[i + 1]});
        }
        return true;
    }

    glm::vec3 newellNormal(const std::vector<ObjCorner>& corners) const {
        // Summing over all edges gives a usable normal even when the first three corners lie on
        // one line. A unit square in the xy plane, counter-clockwise, sums to (0, 0, 2), twice its
        // area along +z.
        glm::vec3 n(0.0f);
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const glm::vec3& a = positions_[corners[i].v - 1];
            const glm::vec3& b = positions_[corners[(i + 1) % corners.size()].v - 1];
            n += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
        }
        return glm::dot(n, n) > 0.0f ? glm::normalize(n) : glm::vec3(0, 1, 0);
    }

    // Corners with a normal are shared; without one they take the face's, unshared.
    std::uint32_t vertex(const ObjCorner& c, const glm::vec3& faceNormal) {
        glm::vec2 uv = c.vt ? uvs_[c.vt - 1] : glm::vec2(0.0f);
        if (!c.vn) return addVertex(mesh_, positions_[c.v - 1], faceNormal, uv);
        // All three indices form the key, because one position with a different texture coordinate
        // or normal needs a separate vertex.
        auto key = std::make_tuple(c.v, c.vt, c.vn);
        auto it = shared_.find(key);
        if (it != shared_.end()) return it->second;
        std::uint32_t id = addVertex(mesh_, positions_[c.v - 1], normals_[c.vn - 1], uv);
        shared_.emplace(key, id);
        return id;
    }

    std::vector<glm::vec3> positions_, normals_;
    std::vector<glm::vec2> uvs_;
    std::map<std::tuple<int, int, int>, std::uint32_t> shared_;
    MeshData mesh_;
};

}  // namespace

MeshHandle Meshes::parseObj(const std::string& text, std::string& error) {
    ObjReader reader;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string reason;
        if (!reader.line(line, reason)) {
            error = str("line ", number, ": ", reason);
            return nullptr;
        }
    }
    return reader.result(error);
}

// Failures are logged here with the file name and returned as null, so callers must check the
// handle.
MeshHandle Meshes::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::error(str("Meshes: cannot read the mesh file ", file.string()));
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    MeshHandle mesh = parseObj(text.str(), error);
    if (!mesh) Log::error(str("Meshes: ", file.string(), ": ", error));
    return mesh;
}

}  // namespace hoyo

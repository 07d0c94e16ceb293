/*
 * Turns a course description into triangle meshes for the floor, cup, walls and surface patches,
 * and answers height queries on it. Heights come from a list of pieces in which the first one
 * containing a point wins. The construction lays a square grid with the hole on a corner, marks
 * the cells whose centre is on a piece, and then builds floor, walls, cliffs and patches in that
 * order, because walls and cliffs read the floor's vertices. A grid that cannot be built leaves
 * the meshes empty; the other faults are added to the problem list and building goes on.
 */
#include "courses/CourseGeometry.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace hoyo {
namespace {

constexpr float kPi = 3.14159265358979f;

// Grid corners are counted from the hole, so corner (0, 0) is the hole itself and indices run
// negative on one side. The result is a plan position: its y member holds the world's z, as in the
// other vec2 values here.
glm::vec2 cornerAt(glm::vec3 hole, int i, int j) {
    return {hole.x + static_cast<float>(i) * CourseGeometry::kCell, hole.z + static_cast<float>(j) * CourseGeometry::kCell};
}

// The point that decides whether cell (i, j) is on the fairway.
glm::vec2 cellCentre(glm::vec3 hole, int i, int j) {
    return cornerAt(hole, i, j) + glm::vec2(CourseGeometry::kCell * 0.5f);
}

float angleOf(glm::vec2 d) {
    // The arguments are swapped from the usual y, x order, which puts zero along +z and makes
    // angles grow towards +x. For d = (-1, 0) atan2 gives -90, returned as 270.
    float a = glm::degrees(std::atan2(d.x, d.y));  // 0 along +z, 90 along +x
    return a < 0.0f ? a + 360.0f : a;
}

// Indexes vertices already in the mesh and picks the winding from their positions, so callers may
// pass b and c in either order. An upright triangle has n.y of zero and keeps the order given.
void addTriangleUp(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    glm::vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (n.y < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Each quad gets four vertices of its own, so neighbouring quads keep separate normals and the
// edges between them look hard. The points a, b and c must not lie on one line, or the normal has
// no length to divide by.
void addQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    // a b c d counter-clockwise seen from the side the normal points to.
    glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    auto base = static_cast<std::uint32_t>(m.positions.size());
    for (glm::vec3 p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.push_back({(p.x + p.z) * 0.5f, p.y * 0.5f});
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

// eps widens the piece's outline so that points on a shared border are not lost to rounding; for a
// curve it applies to the two radii, while the angles have a small slack of their own.
bool CourseGeometry::pieceContains(const CoursePiece& p, glm::vec2 xz, float eps) {
    if (p.kind == CoursePiece::Kind::Curve) {
        glm::vec2 d = xz - p.centre;
        float r = glm::length(d);
        if (r < p.r0 - eps || r > p.r1 + eps) return false;
        float a = angleOf(d);
        // angleOf stays within one turn, but a curve may end beyond 360. With a0 = 300 and a1 =
        // 400, a point at 30 degrees fails the first test and passes the second as 390.
        return (a >= p.a0 - 0.01f && a <= p.a1 + 0.01f) || (a + 360.0f >= p.a0 && a + 360.0f <= p.a1);
    }
    return xz.x >= p.min.x - eps && xz.x <= p.max.x + eps && xz.y >= p.min.y - eps && xz.y <= p.max.y + eps;
}

// Does not check that the point is on the piece. Ramps and bumps hold their end height beyond
// their ends, while a slope carries on at its gradient, which matters for grid corners lying just
// outside.
float CourseGeometry::pieceHeight(const CoursePiece& p, glm::vec2 xz) {
    // Gives the position along the piece's axis as 0 to 1, turned round for a reversed piece. The
    // piece must have some length on that axis, since the length is the divisor.
    auto along = [&]() {
        float lo = p.axis == 'x' ? p.min.x : p.min.y;
        float hi = p.axis == 'x' ? p.max.x : p.max.y;
        float v = p.axis == 'x' ? xz.x : xz.y;
        float t = std::clamp((v - lo) / (hi - lo), 0.0f, 1.0f);
        return p.reverse ? 1.0f - t : t;
    };
    switch (p.kind) {
        case CoursePiece::Kind::Flat:
        case CoursePiece::Kind::Curve: return p.y;
        case CoursePiece::Kind::Ramp: return p.y + (p.y1 - p.y) * along();
        case CoursePiece::Kind::Bump: {
            // The squared sine makes the bump start and end level, so it joins flat neighbours
            // without a crease. At a quarter of the length it is sin(45°)² = 0.5 of the full
            // height, and at the middle all of it.
            float s = std::sin(kPi * along());
            return p.y + p.height * s * s;
        }
        case CoursePiece::Kind::Slope: return p.y + p.gradient.x * (xz.x - p.min.x) + p.gradient.y * (xz.y - p.min.y);
    }
    return p.y;
}

// The order of the pieces settles overlaps: the first one containing the point gives its height.
// heightMismatch relies on the same order to find where two pieces disagree.
std::optional<float> CourseGeometry::heightOn(const std::vector<CoursePiece>& pieces, glm::vec2 xz) {
    for (const CoursePiece& p : pieces)
        if (pieceContains(p, xz)) return pieceHeight(p, xz);
    return std::nullopt;
}

std::optional<float> CourseGeometry::heightAt(glm::vec2 xz) const { return heightOn(course_.pieces, xz); }

// Tests the centres of the block of cells around the hole, kHoleBlock cells each way. This is the
// block buildFloor leaves out and buildCup fills, so it needs floor under the whole of it.
bool CourseGeometry::holeClearOfEdge(const CourseData& course) {
    for (int i = -kHoleBlock; i < kHoleBlock; ++i)
        for (int j = -kHoleBlock; j < kHoleBlock; ++j)
            if (!heightOn(course.pieces, cellCentre(course.hole, i, j))) return false;
    return true;
}

CourseGeometry::CourseGeometry(const CourseData& course) : course_(course) {
    // Sets the grid bounds that the rest depends on. On failure the reason is already in
    // problems_, and no cell table or mesh is made.
    if (!gridFits()) return;
    const int h = j1_ - j0_;
    // One flag per cell, stored column by column: cell (i, j) is at (i - i0_) * h + (j - j0_), the
    // same formula covered() reads with.
    covered_.assign(static_cast<std::size_t>((i1_ - i0_) * h), 0);
    for (int i = i0_; i < i1_; ++i)
        for (int j = j0_; j < j1_; ++j)
            covered_[static_cast<std::size_t>((i - i0_) * h + (j - j0_))] =
                heightAt(cellCentre(course.hole, i, j)).has_value();
    if (!holeClearOfEdge(course))
        problems_.push_back("the hole must lie on the fairway, at least " + std::to_string(kHoleBlock * kCell) +
                            " from its edge");
    if (!heightAt({course.spawn.x, course.spawn.z})) problems_.push_back("the spawn point is off the fairway");
    // The indices count from 0, while the message counts pieces from 1.
    if (auto m = heightMismatch(course))
        problems_.push_back("pieces " + std::to_string(m->first + 1) + " and " + std::to_string(m->second + 1) +
                            " do not agree on their height where they meet");
    // The floor must come first: the walls need its vertex heights and lowest_, and the cliffs
    // look up the vertices it made on either side of a drop.
    buildFloor();
    buildWalls();
    buildCliffs();
    buildSurfaces();
}

// Builds a closed curved wall as a chain of straight blocks, each with inner, outer, top and
// bottom faces; the two ends of the arc get a cap.
MeshData CourseGeometry::arcWall(const CourseObstacle& arc) {
    MeshData m;
    // One block for every 5 degrees begun, and at least two: a 90 degree arc gives 18 blocks, a 3
    // degree arc gives 2.
    const int steps = std::max(2, static_cast<int>(std::ceil((arc.a1 - arc.a0) / 5.0f)));
    const float inner = arc.r - arc.thickness * 0.5f, outer = arc.r + arc.thickness * 0.5f;
    const glm::vec3 up(0.0f, arc.height, 0.0f);
    // Uses the same angle convention as angleOf, zero along +z and 90 along +x, so sine goes with
    // x and cosine with z.
    auto at = [&](float degrees, float radius) {
        float a = glm::radians(degrees);
        return glm::vec3(arc.centre.x + std::sin(a) * radius, arc.y, arc.centre.y + std::cos(a) * radius);
    };
    // Each quad is wound to face away from the wall's middle line, whatever the side.
    auto face = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 middle) {
        glm::vec3 n = glm::cross(b - a, c - a);
        // Swapping b and d keeps the same four corners but reverses the winding, and so the normal
        // addQuad works out from it.
        if (glm::dot(n, (a + c) * 0.5f - middle) < 0.0f) std::swap(b, d);
        addQuad(m, a, b, c, d);
    };
    for (int k = 0; k < steps; ++k) {
        float d0 = arc.a0 + (arc.a1 - arc.a0) * static_cast<float>(k) / static_cast<float>(steps);
        float d1 = arc.a0 + (arc.a1 - arc.a0) * static_cast<float>(k + 1) / static_cast<float>(steps);
        glm::vec3 i0 = at(d0, inner), i1 = at(d1, inner), o0 = at(d0, outer), o1 = at(d1, outer);
        glm::vec3 middle = (at(d0, arc.r) + at(d1, arc.r)) * 0.5f + up * 0.5f;
        face(i0, i1, i1 + up, i0 + up, middle);
        face(o0, o1, o1 + up, o0 + up, middle);
        face(i0 + up, i1 + up, o1 + up, o0 + up, middle);
        face(i0, o0, o1, i1, middle);
        // The reference point is moved one block further into the wall, so the cap clearly faces
        // out of the arc's start. The last block does the same in the other direction. Joints
        // between blocks need no face.
        if (k == 0) face(i0, o0, o0 + up, i0 + up, middle + (at(d1, arc.r) - at(d0, arc.r)));
        if (k == steps - 1) face(i1, o1, o1 + up, i1 + up, middle - (at(d1, arc.r) - at(d0, arc.r)));
    }
    return m;
}

void CourseGeometry::buildCliffs() {
    // Without drops cellVertex gives both cells of a side the same vertices, so there can be no
    // gap to close.
    if (course_.drops.empty()) return;
    // Each cell side on a drop between two covered cells whose floors part there gets an
    // upright face from the low floor to the high one, facing the low cell: a wall seen
    // from below, nothing to roll against from above.
    auto add = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 lowSide) {
        glm::vec3 n = glm::cross(b - a, c - a);
        if (glm::length(n) < 1e-8f) return;  // where the floors meet at one end
        if (glm::dot(n, lowSide - (a + b + c) / 3.0f) < 0.0f) std::swap(b, c);
        auto base = static_cast<std::uint32_t>(walls_.positions.size());
        for (glm::vec3 p : {a, b, c}) {
            walls_.positions.push_back(p);
            walls_.normals.push_back(glm::normalize(n));
            walls_.uvs.push_back({(p.x + p.z) * 0.5f, p.y * 0.5f});
        }
        walls_.indices.insert(walls_.indices.end(), {base, base + 1, base + 2});
    };
    for (int i = i0_; i < i1_; ++i)
        for (int j = j0_; j < j1_; ++j) {
            // The block around the hole has no cell triangles of its own; buildCup fills it from
            // the shared grid corners.
            if (!covered(i, j) || inHoleBlock(i, j)) continue;
            // The side towards +x and the side towards +z, once each.
            for (int side = 0; side < 2; ++side) {
                int ni = i + (side == 0 ? 1 : 0), nj = j + (side == 1 ? 1 : 0);
                if (!covered(ni, nj) || inHoleBlock(ni, nj)) continue;
                // The two corners shared by the cells. For cell (2, 3) the side towards +x runs
                // from (3, 4) to (3, 3), and the side towards +z from (3, 4) to (2, 4).
                int ai = i + 1, aj = j + 1, bi = side == 0 ? i + 1 : i, bj = side == 0 ? j : j + 1;
                if (!onDrop(course_, (corner(ai, aj) + corner(bi, bj)) * 0.5f)) continue;
                // The same side is looked up once for each cell. On a drop cellVertex returns a
                // different vertex per height, so a0 and a1 share a plan position but may differ
                // in y.
                glm::vec3 a0 = floor_.positions[cellVertex(i, j, ai, aj)], b0 = floor_.positions[cellVertex(i, j, bi, bj)];
                glm::vec3 a1 = floor_.positions[cellVertex(ni, nj, ai, aj)], b1 = floor_.positions[cellVertex(ni, nj, bi, bj)];
                if (std::abs(a0.y - a1.y) < 1e-4f && std::abs(b0.y - b1.y) < 1e-4f) continue;
                // Comparing the sums of both ends decides for the side as a whole, so one end may
                // meet or even cross while the other parts.
                bool here = a0.y + b0.y < a1.y + b1.y;  // this cell is the low one
                glm::vec2 low = cellCentre(course_.hole, here ? i : ni, here ? j : nj);
                glm::vec3 lowSide(low.x, std::min(a0.y, a1.y), low.y);
                // The upright gap a0, b0, b1, a1 is cut into two triangles. Where the floors meet
                // at one end, one of them has no area and add drops it.
                add(a0, b0, b1, lowSide);
                add(a0, b1, a1, lowSide);
            }
        }
}

// Looks for a floor corner where the piece that sets the corner's height and the piece of an
// adjoining cell disagree by more than kHeightTolerance. It returns the first one found, with both
// heights. An empty result also covers a course without pieces and a grid that is not finite or
// too large to walk.
std::optional<CourseGeometry::HeightMismatch> CourseGeometry::heightMismatch(const CourseData& course) {
    if (course.pieces.empty()) return std::nullopt;
    glm::vec2 lo(0.0f), hi(0.0f);
    for (std::size_t k = 0; k < course.pieces.size(); ++k) {
        const CoursePiece& p = course.pieces[k];
        bool curve = p.kind == CoursePiece::Kind::Curve;
        // A curve is bounded by the square around its full outer circle, whatever its angles. That
        // may take in empty cells but never cuts the curve off.
        glm::vec2 a = curve ? p.centre - glm::vec2(p.r1) : p.min, b = curve ? p.centre + glm::vec2(p.r1) : p.max;
        lo = k == 0 ? a : glm::min(lo, a);
        hi = k == 0 ? b : glm::max(hi, b);
    }
    // The grid the floor is built on, worked out in double and checked before any cast.
    const double hx = course.hole.x, hz = course.hole.z, cell = kCell;
    double i0 = std::floor((lo.x - hx) / cell) - 1.0, i1 = std::ceil((hi.x - hx) / cell) + 1.0;
    double j0 = std::floor((lo.y - hz) / cell) - 1.0, j1 = std::ceil((hi.y - hz) / cell) + 1.0;
    if (!(std::isfinite(i0) && std::isfinite(i1) && std::isfinite(j0) && std::isfinite(j1)) ||
        (i1 - i0) * (j1 - j0) > static_cast<double>(kMaxCells))
        return std::nullopt;
    auto pieceAt = [&](glm::vec2 p) -> std::optional<std::size_t> {
        for (std::size_t k = 0; k < course.pieces.size(); ++k)
            if (pieceContains(course.pieces[k], p)) return k;
        return std::nullopt;
    };
    for (auto i = static_cast<int>(i0); i < static_cast<int>(i1); ++i)
        for (auto j = static_cast<int>(j0); j < static_cast<int>(j1); ++j) {
            // The cell belongs to the piece under its centre, while a corner takes its height from
            // the first piece containing it. Only where these two differ can the floor be pulled
            // out of shape.
            std::optional<std::size_t> own = pieceAt(cellCentre(course.hole, i, j));
            if (!own) continue;
            for (int di = 0; di < 2; ++di)
                for (int dj = 0; dj < 2; ++dj) {
                    glm::vec2 c = cornerAt(course.hole, i + di, j + dj);
                    std::optional<std::size_t> first = pieceAt(c);
                    // Corners on a drop are exempt, since there the floor is meant to part into
                    // separate heights.
                    if (!first || *first == *own || onDrop(course, c)) continue;
                    float a = pieceHeight(course.pieces[*first], c), b = pieceHeight(course.pieces[*own], c);
                    if (std::abs(a - b) > kHeightTolerance) return HeightMismatch{*first, *own, c, a, b};
                }
        }
    return std::nullopt;
}

// Where patches overlap, the first in the list wins, and edges count as inside. The result is an
// index into the list, or -1 for bare floor.
int CourseGeometry::surfaceAt(const std::vector<CourseSurface>& surfaces, glm::vec2 xz) {
    for (std::size_t k = 0; k < surfaces.size(); ++k) {
        const CourseSurface& s = surfaces[k];
        if (xz.x >= s.min.x && xz.x <= s.max.x && xz.y >= s.min.y && xz.y <= s.max.y) return static_cast<int>(k);
    }
    return -1;
}

void CourseGeometry::buildSurfaces() {
    const glm::vec2 hole(course_.hole.x, course_.hole.z);
    for (std::size_t k = 0; k < course_.surfaces.size(); ++k) {
        const CourseSurface& s = course_.surfaces[k];
        // A mesh is added before any test can skip the patch, so surfaces_ keeps the same indices
        // as course_.surfaces even when a patch ends up empty.
        MeshData& m = surfaces_.emplace_back();
        // Only what lies on the grid is drawn, so a patch reaching past the fairway stays
        // small; the patch's own edges are kept exact rather than snapped to the grid.
        glm::vec2 lo = glm::max(s.min, corner(i0_, j0_)), hi = glm::min(s.max, corner(i1_, j1_));
        // The patch lies wholly beside the grid, or has no area.
        if (hi.x <= lo.x || hi.y <= lo.y) continue;
        // Rounding up keeps a tile no larger than a grid cell. A patch 2.5 cells wide gets 3
        // columns, each 5/6 of a cell wide, so its edges stay where the course put them.
        const int nx = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / kCell)));
        const int nz = std::max(1, static_cast<int>(std::ceil((hi.y - lo.y) / kCell)));
        const glm::vec2 step((hi.x - lo.x) / static_cast<float>(nx), (hi.y - lo.y) / static_cast<float>(nz));
        for (int a = 0; a < nx; ++a)
            for (int b = 0; b < nz; ++b) {
                glm::vec2 c0 = lo + step * glm::vec2(a, b), c1 = c0 + step, mid = (c0 + c1) * 0.5f;
                // A tile under an earlier overlapping patch is left to that patch; drawing both
                // would put two layers at the same height.
                if (surfaceAt(course_.surfaces, mid) != static_cast<int>(k)) continue;
                // Finds the piece under the tile's middle. It decides whether the tile is on the
                // fairway, and gives a height for corners that reach past it.
                const CoursePiece* on = nullptr;
                for (const CoursePiece& p : course_.pieces)
                    if (pieceContains(p, mid)) {
                        on = &p;
                        break;
                    }
                if (!on) continue;
                // The cup and the ring of triangles around it stay uncovered.
                if (glm::distance(glm::clamp(hole, c0, c1), hole) < kCupRadius + 0.02f) continue;
                auto base = static_cast<std::uint32_t>(m.positions.size());
                for (glm::vec2 c : {c0, glm::vec2(c1.x, c0.y), c1, glm::vec2(c0.x, c1.y)}) {
                    // The height follows the floor, raised by kSurfaceLift so that the patch does
                    // not lie in the same plane as the floor and flicker with it.
                    float y = heightAt(c).value_or(pieceHeight(*on, c)) + kSurfaceLift;
                    m.positions.push_back({c.x, y, c.y});
                    m.normals.push_back({0, 1, 0});
                    m.uvs.push_back({c.x * 0.5f, c.y * 0.5f});
                }
                addTriangleUp(m, base, base + 1, base + 2);
                addTriangleUp(m, base, base + 2, base + 3);
            }
        // Normals from the faces, so a patch on a ramp is lit like the ramp.
        std::vector<glm::vec3> sum(m.positions.size(), glm::vec3(0.0f));
        // The cross product's length grows with the triangle's area, so larger faces weigh more.
        // Vertices are not shared between tiles, so the average covers the two triangles of one
        // tile only.
        for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            auto i = m.indices[t], j = m.indices[t + 1], l = m.indices[t + 2];
            glm::vec3 n = glm::cross(m.positions[j] - m.positions[i], m.positions[l] - m.positions[i]);
            sum[i] += n;
            sum[j] += n;
            sum[l] += n;
        }
        for (std::size_t v = 0; v < sum.size(); ++v)
            if (glm::length(sum[v]) > 1e-12f) m.normals[v] = glm::normalize(sum[v]);
    }
}

// Works out the bounds i0_ to i1_ and j0_ to j1_, with the upper ones exclusive for cells. They
// are set only on success; otherwise one problem is recorded and the result is false.
bool CourseGeometry::gridFits() {
    if (course_.pieces.empty()) {
        problems_.push_back("the course has no fairway");
        return false;
    }
    glm::vec2 lo(0.0f), hi(0.0f);
    bool first = true;
    for (const CoursePiece& p : course_.pieces) {
        glm::vec2 a = p.min, b = p.max;
        if (p.kind == CoursePiece::Kind::Curve) {
            a = p.centre - glm::vec2(p.r1);
            b = p.centre + glm::vec2(p.r1);
        }
        lo = first ? a : glm::min(lo, a);
        hi = first ? b : glm::max(hi, b);
        first = false;
    }
    // The grid is aligned so that the hole sits on a grid corner, and always holds the
    // cup's block and the corners around it, wherever the hole is: the ring around the cup
    // then never reaches outside it. Worked out in double and checked before any cast.
    const double hx = course_.hole.x, hz = course_.hole.z, cell = kCell, block = kHoleBlock + 1;
    // One spare cell is kept beyond the pieces on each side. The order of the arguments matters:
    // std::min and std::max return the first one when a comparison with NaN fails, so a NaN from
    // the hole's position reaches the finite check instead of being replaced by the block's bound.
    double i0 = std::min(std::floor((lo.x - hx) / cell) - 1.0, -block);
    double i1 = std::max(std::ceil((hi.x - hx) / cell) + 1.0, block);
    double j0 = std::min(std::floor((lo.y - hz) / cell) - 1.0, -block);
    double j1 = std::max(std::ceil((hi.y - hz) / cell) + 1.0, block);
    const double limit = static_cast<double>(kMaxCells);
    bool finite = std::isfinite(i0) && std::isfinite(i1) && std::isfinite(j0) && std::isfinite(j1);
    // Both ranges contain zero, so limiting their lengths also keeps each bound within kMaxCells
    // of zero, and the casts below cannot overflow. The product then limits the number of cells.
    if (!finite || i1 - i0 > limit || j1 - j0 > limit || (i1 - i0) * (j1 - j0) > limit) {
        problems_.push_back(finite ? "the fairway is too large to build (more than " + std::to_string(kMaxCells) +
                                         " cells)"
                                   : "the fairway or the hole is not a finite position");
        return false;
    }
    i0_ = static_cast<int>(i0);
    i1_ = static_cast<int>(i1);
    j0_ = static_cast<int>(j0);
    j1_ = static_cast<int>(j1);
    return true;
}

glm::vec2 CourseGeometry::corner(int i, int j) const { return cornerAt(course_.hole, i, j); }

// A cell off the grid counts as uncovered, so callers can ask about a neighbour without checking
// bounds first.
bool CourseGeometry::covered(int i, int j) const {
    if (i < i0_ || i >= i1_ || j < j0_ || j >= j1_) return false;
    return covered_[static_cast<std::size_t>((i - i0_) * (j1_ - j0_) + (j - j0_))] != 0;
}

// The range is half open because cells are named by their lower corner: -kHoleBlock to kHoleBlock
// - 1 puts the same number of cells on both sides of the hole.
bool CourseGeometry::inHoleBlock(int i, int j) const {
    return i >= -kHoleBlock && i < kHoleBlock && j >= -kHoleBlock && j < kHoleBlock;
}

// Always adds a new vertex, even at a position already used; gridVertex and cellVertex do the
// sharing. It may move the stored positions, so copy a position rather than keep a reference
// across a call.
std::uint32_t CourseGeometry::addVertex(glm::vec3 p, glm::vec3 n) {
    floor_.positions.push_back(p);
    floor_.normals.push_back(n);
    floor_.uvs.push_back({p.x * 0.5f, p.z * 0.5f});
    return static_cast<std::uint32_t>(floor_.positions.size() - 1);
}

// Returns the one shared vertex of a grid corner, making it on first use. Sharing is what joins
// neighbouring cells and lets smoothNormals blend across them. gridIndex_ must have been filled
// with -1 beforehand, which buildFloor does.
std::uint32_t CourseGeometry::gridVertex(int i, int j) {
    // Every caller stays on the grid's corners; a corner off it would still get a vertex of
    // its own rather than a slot outside the table.
    std::int64_t* slot = nullptr;
    // There is one more corner than cells in each direction, hence the inclusive bounds and the +
    // 1 in the stride.
    if (i >= i0_ && i <= i1_ && j >= j0_ && j <= j1_)
        slot = &gridIndex_[static_cast<std::size_t>((i - i0_) * (j1_ - j0_ + 1) + (j - j0_))];
    if (slot && *slot >= 0) return static_cast<std::uint32_t>(*slot);
    glm::vec2 c = corner(i, j);
    std::optional<float> on = heightAt(c);
    float y = on.value_or(0.0f);
    if (!on) {
        // A corner just outside every piece: take the height of a covered cell around it.
        for (int di = -1; di <= 0; ++di)
            for (int dj = -1; dj <= 0; ++dj)
                if (covered(i + di, j + dj)) {
                    // The piece is found by the cell's centre but its height is taken at the
                    // corner. The break ends only the search through the pieces, so if several of
                    // the four cells are covered, the last one visited decides.
                    glm::vec2 centre = cellCentre(course_.hole, i + di, j + dj);
                    for (const CoursePiece& p : course_.pieces)
                        if (pieceContains(p, centre)) {
                            y = pieceHeight(p, c);
                            break;
                        }
                }
    }
    // The upward normal is a placeholder that smoothNormals replaces once triangles use the
    // vertex.
    std::uint32_t v = addVertex({c.x, y, c.y}, {0, 1, 0});
    if (slot) *slot = v;
    return v;
}

// Tells whether a point is in one of the course's drop rectangles. Each needs its smaller corner
// first, or nothing can match it.
bool CourseGeometry::onDrop(const CourseData& course, glm::vec2 p) {
    // Half a cell of slack lets a drop that falls between grid lines still catch the nearest
    // corners.
    const float slack = kCell * 0.5f;
    for (auto& [a, b] : course.drops)
        if (p.x >= a.x - slack && p.x <= b.x + slack && p.y >= a.y - slack && p.y <= b.y + slack) return true;
    return false;
}

// Returns the piece that covers the cell's centre, or null if none does. The pointer refers into
// course_.pieces.
const CoursePiece* CourseGeometry::pieceOfCell(int i, int j) const {
    glm::vec2 centre = cellCentre(course_.hole, i, j);
    for (const CoursePiece& p : course_.pieces)
        if (pieceContains(p, centre)) return &p;
    return nullptr;
}

// Returns the vertex that cell (ci, cj) uses at corner (i, j). Away from drops this is the shared
// grid vertex; on a drop the height comes from the cell's own piece, so cells on two levels get
// two vertices at one plan position.
std::uint32_t CourseGeometry::cellVertex(int ci, int cj, int i, int j) {
    glm::vec2 c = corner(i, j);
    const CoursePiece* piece = course_.drops.empty() ? nullptr : pieceOfCell(ci, cj);
    if (!piece || !onDrop(course_, c)) return gridVertex(i, j);
    // Welded with the cells of the same height only, so the tiers part along the drop.
    float y = pieceHeight(*piece, c);
    // Heights are compared in steps of 1/10000: 0.5 and 0.50004 both round to 5000 and share a
    // vertex, while 0.501 gives 5010 and gets another.
    auto key = std::make_tuple(i, j, static_cast<std::int64_t>(std::llround(static_cast<double>(y) * 1e4)));
    auto at = dropVertices_.find(key);
    if (at != dropVertices_.end()) return at->second;
    std::uint32_t v = addVertex({c.x, y, c.y}, {0, 1, 0});
    dropVertices_.emplace(key, v);
    return v;
}

void CourseGeometry::buildFloor() {
    // This must precede the first gridVertex call, which reads and fills the table; -1 marks a
    // corner that has no vertex yet.
    gridIndex_.assign(static_cast<std::size_t>((i1_ - i0_ + 1) * (j1_ - j0_ + 1)), -1);
    for (int i = i0_; i < i1_; ++i)
        for (int j = j0_; j < j1_; ++j) {
            if (!covered(i, j) || inHoleBlock(i, j)) continue;
            std::uint32_t a = cellVertex(i, j, i, j), b = cellVertex(i, j, i + 1, j),
                          c = cellVertex(i, j, i + 1, j + 1), d = cellVertex(i, j, i, j + 1);
            addTriangleUp(floor_, a, b, c);
            addTriangleUp(floor_, a, c, d);
        }
    std::vector<std::uint32_t> ring;
    // The block's outline through its grid corners, in increasing angle around the hole
    // (0 along +z, 90 along +x), starting at the corner towards -x, -z.
    const int B = kHoleBlock;
    // Each of the four loops stops before its last corner, which the next loop starts with, so no
    // corner is listed twice. That gives 8 * kHoleBlock vertices, running from 225 degrees up
    // through a full turn.
    for (int j = -B; j < B; ++j) ring.push_back(gridVertex(-B, j));
    for (int i = -B; i < B; ++i) ring.push_back(gridVertex(i, B));
    for (int j = B; j > -B; --j) ring.push_back(gridVertex(B, j));
    for (int i = B; i > -B; --i) ring.push_back(gridVertex(i, -B));
    // The ring around the cup has to exist before the normals are smoothed, so that its triangles
    // count towards them.
    buildCup(ring);
    smoothNormals();
    // buildWalls sets the foot of the walls from this value. It is taken before any skirts are
    // added, so these do not lower it.
    lowest_ = 1e9f;
    for (const glm::vec3& p : floor_.positions) lowest_ = std::min(lowest_, p.y);
}

// Starts again from zero sums, so it can be run once more after triangles are added. A vertex
// without any triangle area around it keeps the normal it had.
void CourseGeometry::smoothNormals() {
    // Smooth normals: the sum of the faces around each shared vertex.
    std::vector<glm::vec3> sum(floor_.positions.size(), glm::vec3(0.0f));
    for (std::size_t t = 0; t + 2 < floor_.indices.size(); t += 3) {
        auto a = floor_.indices[t], b = floor_.indices[t + 1], c = floor_.indices[t + 2];
        glm::vec3 n = glm::cross(floor_.positions[b] - floor_.positions[a], floor_.positions[c] - floor_.positions[a]);
        sum[a] += n;
        sum[b] += n;
        sum[c] += n;
    }
    for (std::size_t v = 0; v < sum.size(); ++v)
        if (glm::length(sum[v]) > 1e-12f) floor_.normals[v] = glm::normalize(sum[v]);
}

// Fills the gap between the square outline and the round rim with floor triangles, then makes the
// cup's wall and bottom. ring must run in increasing angle from the corner towards -x, -z.
void CourseGeometry::buildCup(std::vector<std::uint32_t>& ring) {
    const glm::vec3 hole = course_.hole;
    const float top = heightAt({hole.x, hole.z}).value_or(hole.y);
    const int segments = 32;
    std::vector<std::uint32_t> rim;
    for (int k = 0; k < segments; ++k) {
        // The 32 points are 11.25 degrees apart. Point 0 lies at 225 degrees, the direction of the
        // ring's first corner, so both loops begin together.
        float a = 2.0f * kPi * static_cast<float>(k) / segments;
        // Starting towards -z and turning like the outline above (+x first).
        glm::vec2 d(std::sin(a - kPi * 0.75f), std::cos(a - kPi * 0.75f));
        glm::vec2 p = glm::vec2(hole.x, hole.z) + d * kCupRadius;
        float y = heightAt(p).value_or(top);
        rim.push_back(addVertex({p.x, y, p.y}, {0, 1, 0}));
    }
    // Zip the outline and the rim together by angle around the hole.
    auto angle = [&](std::uint32_t v) {
        glm::vec3 p = floor_.positions[v];
        return angleOf(glm::vec2(p.x - hole.x, p.z - hole.z));
    };
    // Makes the angles rise without a jump where they pass 360, so that they can be compared along
    // the loop: 350, 10, 20 becomes 350, 370, 380.
    auto unwrap = [](std::vector<float> a) {
        for (std::size_t k = 1; k < a.size(); ++k)
            while (a[k] < a[k - 1]) a[k] += 360.0f;
        return a;
    };
    std::vector<float> ra, ca;
    for (auto v : ring) ra.push_back(angle(v));
    // Both loops start near the same angle (the block's corner at -x, -z).
    for (auto v : rim) ca.push_back(angle(v));
    ra = unwrap(ra);
    ca = unwrap(ca);
    // If rounding puts one loop's start on the other side of the 0/360 seam, the rim is moved by a
    // full turn to line up with the ring.
    float shift = ra[0] - ca[0];
    if (shift > 180.0f) for (auto& x : ca) x += 360.0f;
    if (shift < -180.0f) for (auto& x : ca) x -= 360.0f;
    std::size_t i = 0, j = 0, n = ring.size(), m = rim.size();
    while (i < n || j < m) {
        // The angle of the next vertex on each loop; the step back to the first vertex adds a full
        // turn. A finished loop gets a huge value, so the other is advanced.
        float nextRing = i < n ? ra[(i + 1) % n] + (i + 1 >= n ? 360.0f : 0.0f) : 1e9f;
        float nextRim = j < m ? ca[(j + 1) % m] + (j + 1 >= m ? 360.0f : 0.0f) : 1e9f;
        // The loop whose next vertex comes first by angle moves on, which keeps the triangles from
        // crossing. From 225 degrees, a ring corner at 230 is taken before the rim point at
        // 236.25. Each pass adds one triangle, n + m in total.
        if (j >= m || (i < n && nextRing <= nextRim)) {
            addTriangleUp(floor_, ring[i % n], ring[(i + 1) % n], rim[j % m]);
            ++i;
        } else {
            addTriangleUp(floor_, ring[i % n], rim[(j + 1) % m], rim[j % m]);
            ++j;
        }
    }
    // The cup: an inward-facing wall and a bottom, as a mesh of its own.
    float depth = top - kCupDepth;
    // The cup has its own vertices, since its wall needs level normals where the floor's rim has
    // upward ones.
    auto add = [&](glm::vec3 p, glm::vec3 n) {
        cup_.positions.push_back(p);
        cup_.normals.push_back(n);
        cup_.uvs.push_back({p.x, p.z});
        return static_cast<std::uint32_t>(cup_.positions.size() - 1);
    };
    for (int k = 0; k < segments; ++k) {
        auto k0 = static_cast<std::size_t>(k), k1 = static_cast<std::size_t>((k + 1) % segments);
        // The upper edge reuses the floor's rim positions, so wall and floor meet without a gap
        // even where the rim is not level.
        glm::vec3 p0 = floor_.positions[rim[k0]], p1 = floor_.positions[rim[k1]];
        glm::vec3 n0 = glm::normalize(glm::vec3(hole.x - p0.x, 0.0f, hole.z - p0.z));
        glm::vec3 n1 = glm::normalize(glm::vec3(hole.x - p1.x, 0.0f, hole.z - p1.z));
        // Here depth is the height of the cup's bottom, not a distance, so the lower corners share
        // it although the upper ones may differ.
        std::uint32_t a = add(p0, n0), b = add(p1, n1), c = add({p1.x, depth, p1.z}, n1), d = add({p0.x, depth, p0.z}, n0);
        glm::vec3 n = glm::cross(p1 - p0, glm::vec3(p1.x, depth, p1.z) - p0);
        // A normal pointing away from the hole's axis means the order a, b, c faces outwards, so
        // the winding is reversed to face into the cup.
        if (glm::dot(n, glm::vec3(hole.x, p0.y, hole.z) - p0) < 0.0f)
            cup_.indices.insert(cup_.indices.end(), {a, c, b, a, d, c});
        else
            cup_.indices.insert(cup_.indices.end(), {a, b, c, a, c, d});
    }
    // The bottom is a fan around the middle, with new vertices because its normals point up while
    // those of the cup's wall point sideways.
    std::uint32_t middle = add({hole.x, depth, hole.z}, {0, 1, 0});
    for (int k = 0; k < segments; ++k) {
        auto k0 = static_cast<std::size_t>(k), k1 = static_cast<std::size_t>((k + 1) % segments);
        glm::vec3 p0 = floor_.positions[rim[k0]], p1 = floor_.positions[rim[k1]];
        std::uint32_t a = add({p0.x, depth, p0.z}, {0, 1, 0}), b = add({p1.x, depth, p1.z}, {0, 1, 0});
        addTriangleUp(cup_, middle, a, b);
    }
}

// Walks the fairway's border once for each of the four directions. A border edge becomes either a
// skirt, where the course leaves it open, or a stretch of wall, whose straight runs are collected
// in runs_.
void CourseGeometry::buildWalls() {
    bool skirts = false;
    const float hgt = course_.wallHeight, thick = course_.wallThickness;
    // One foot height for the whole course, 0.6 below the lowest floor vertex, so the outer faces
    // end level whatever the floor does.
    const float base = lowest_ - 0.6f;
    // An edge counts as open when its midpoint lies in one of the open rectangles, borders
    // included.
    auto open = [&](glm::vec2 p) {
        for (auto& [a, b] : course_.openEdges)
            if (p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y) return true;
        return false;
    };
    auto floorAt = [&](int ci, int cj, int i, int j) { return floor_.positions[cellVertex(ci, cj, i, j)].y; };
    // Each boundary edge of the grid: a cell side with an uncovered neighbour. Edges are
    // walked per side so that straight runs can be merged for the trigger boxes.
    struct Side {
        int di, dj;  // the neighbour that must be uncovered
    };
    const Side sides[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    for (const Side& s : sides) {
        // Walk along the side's direction so that neighbouring edges come one after another.
        bool alongX = s.dj != 0;
        int outerLo = alongX ? j0_ : i0_, outerHi = alongX ? j1_ : i1_;
        int innerLo = alongX ? i0_ : j0_, innerHi = alongX ? i1_ : j1_;
        for (int u = outerLo; u < outerHi; ++u)
            for (int v = innerLo; v < innerHi; ++v) {
                int i = alongX ? v : u, j = alongX ? u : v;
                if (!covered(i, j) || covered(i + s.di, j + s.dj)) continue;
                // The edge's two corners, ordered along the side.
                int ai = i + (s.di > 0 ? 1 : 0), aj = j + (s.dj > 0 ? 1 : 0);
                // For cell (2, 3) and the side towards +x, the edge goes from corner (3, 3) to
                // corner (3, 4).
                int bi = ai + (s.dj != 0 ? 1 : 0), bj = aj + (s.di != 0 ? 1 : 0);
                glm::vec2 a2 = corner(ai, aj), b2 = corner(bi, bj);
                if (open((a2 + b2) * 0.5f)) {
                    // A drop with no wall: the edge is rounded off by a steep skirt, so a ball
                    // rolls over it and falls instead of balancing on a bare mesh edge.
                    std::uint32_t ia = gridVertex(ai, aj), ib = gridVertex(bi, bj);
                    glm::vec3 out(static_cast<float>(s.di), 0.0f, static_cast<float>(s.dj));
                    glm::vec3 pa = floor_.positions[ia], pb = floor_.positions[ib];
                    // The skirt goes 0.35 outwards and 0.45 down, a fall of about 52 degrees.
                    glm::vec3 drop = out * 0.35f + glm::vec3(0.0f, -0.45f, 0.0f);
                    // Only the lower vertices are new; the upper ones are shared with the floor,
                    // so smoothing bends the normals over the edge.
                    std::uint32_t ja = addVertex(pa + drop, out), jb = addVertex(pb + drop, out);
                    glm::vec3 n = glm::cross(pb - pa, pa + drop - pa);
                    if (glm::dot(n, out) > 0.0f)
                        floor_.indices.insert(floor_.indices.end(), {ia, ib, jb, ia, jb, ja});
                    else
                        floor_.indices.insert(floor_.indices.end(), {ia, jb, ib, ia, ja, jb});
                    // The continue below keeps an open edge out of runs_, so the runs on either
                    // side of the opening stay separate.
                    skirts = true;
                    continue;
                }
                glm::vec3 out(static_cast<float>(s.di), 0.0f, static_cast<float>(s.dj));
                glm::vec3 a(a2.x, floorAt(i, j, ai, aj), a2.y), b(b2.x, floorAt(i, j, bi, bj), b2.y);
                glm::vec3 up(0, hgt, 0), o = out * thick;
                glm::vec3 aBase(a.x, base, a.z), bBase(b.x, base, b.z);
                // Inner face, top, outer face down to the platform's foot, and end caps so
                // the corners of runs are closed.
                addQuad(walls_, b, a, a + up, b + up);
                addQuad(walls_, b + up, a + up, a + up + o, b + up + o);
                // The outer face ends at the common foot, whereas the inner face starts at the
                // floor's own height.
                addQuad(walls_, a + o + up, a + o + (aBase - a), b + o + (bBase - b), b + o + up);
                addQuad(walls_, a, a + o, a + o + up, a + up);
                addQuad(walls_, b + up, b + o + up, b + o, b);
                // The five quads above added 30 indices. Their triangles are checked one by one
                // and turned to face away from the middle of this wall block, so the corner order
                // above need not suit all four directions.
                for (std::size_t t = walls_.indices.size() - 30; t + 2 < walls_.indices.size(); t += 3) {
                    auto& idx = walls_.indices;
                    glm::vec3 p0 = walls_.positions[idx[t]], p1 = walls_.positions[idx[t + 1]],
                              p2 = walls_.positions[idx[t + 2]];
                    glm::vec3 n = glm::cross(p1 - p0, p2 - p0);
                    glm::vec3 centre = (p0 + p1 + p2) / 3.0f;
                    glm::vec3 wallMid = (a + b) * 0.5f + o * 0.5f + up * 0.5f;
                    if (glm::dot(n, centre - wallMid) < 0.0f) std::swap(idx[t + 1], idx[t + 2]);
                }
                // At an outer corner the two runs' thicknesses leave a square between them
                // open, a notch in the border: a post fills it, top and outer faces.
                for (int end = 0; end < 2; ++end) {
                    // The direction along the edge, pointing away from it at this end: backwards
                    // at a, forwards at b.
                    int ti = (bi - ai) * (end ? 1 : -1), tj = (bj - aj) * (end ? 1 : -1);
                    // With floor in the next cell the border does not turn outwards here, so there
                    // is no notch.
                    if (covered(i + ti, j + tj)) continue;
                    glm::vec3 p = end ? b : a, t(static_cast<float>(ti), 0.0f, static_cast<float>(tj));
                    // The point half a cell inwards from the corner is the midpoint of the cell's
                    // adjoining side. If that side is open it has no wall, and there is no second
                    // run to join.
                    if (open(glm::vec2(p.x, p.z) - glm::vec2(out.x, out.z) * (kCell * 0.5f))) continue;
                    // The post's square plan: the floor's corner, then one wall thickness
                    // outwards, both ways, and sideways. The two sides that touch the runs get no
                    // face.
                    glm::vec3 q0 = p, q1 = p + o, q2 = p + o + t * thick, q3 = p + t * thick;
                    glm::vec3 down(0.0f, base - p.y, 0.0f);
                    std::size_t first = walls_.indices.size();
                    addQuad(walls_, q0 + up, q1 + up, q2 + up, q3 + up);
                    addQuad(walls_, q1 + up, q1 + down, q2 + down, q2 + up);
                    addQuad(walls_, q2 + up, q2 + down, q3 + down, q3 + up);
                    glm::vec3 postMid = (q0 + q2) * 0.5f + up * 0.5f;
                    for (std::size_t k = first; k + 2 < walls_.indices.size(); k += 3) {
                        auto& idx = walls_.indices;
                        glm::vec3 p0 = walls_.positions[idx[k]], p1 = walls_.positions[idx[k + 1]],
                                  p2 = walls_.positions[idx[k + 2]];
                        if (glm::dot(glm::cross(p1 - p0, p2 - p0), (p0 + p1 + p2) / 3.0f - postMid) < 0.0f)
                            std::swap(idx[k + 1], idx[k + 2]);
                    }
                }
                if (!runs_.empty()) {
                    WallRun& last = runs_.back();
                    // The distance includes height, so a wall that jumps at a drop starts a new
                    // run, while one following a continuous ramp goes on.
                    if (last.outward == out && glm::distance(last.to, a) < 1e-4f) {
                        last.to = b;
                        continue;
                    }
                }
                runs_.push_back({a, b, out});
            }
    }
    // The skirts were added after buildFloor smoothed the normals, so these are worked out again
    // with the new triangles.
    if (skirts) smoothNormals();
    // Flat normals from the final winding.
    walls_.normals.assign(walls_.positions.size(), glm::vec3(0, 1, 0));
    for (std::size_t t = 0; t + 2 < walls_.indices.size(); t += 3) {
        auto a = walls_.indices[t], b = walls_.indices[t + 1], c = walls_.indices[t + 2];
        glm::vec3 n = glm::cross(walls_.positions[b] - walls_.positions[a], walls_.positions[c] - walls_.positions[a]);
        if (glm::length(n) < 1e-12f) continue;
        n = glm::normalize(n);
        walls_.normals[a] = walls_.normals[b] = walls_.normals[c] = n;
    }
}

}  // namespace hoyo

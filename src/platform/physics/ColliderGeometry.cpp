/*
 * Turns a collider's description and its object's scale into a Bullet shape, together with the
 * size and volume figures that PhysicsBody uses for mass and swept tests. The constructor picks
 * one build function by kind. A build that fails sets problem_ and leaves shape_ null, so callers
 * must check shape() before using it.
 */
#include "platform/physics/ColliderGeometry.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "platform/engine/Log.h"

namespace hoyo {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDefaultMargin = 0.04f;

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool usableTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    if (!finite(a) || !finite(b) || !finite(c)) return false;
    // The cross product is twice the triangle's area in length, so this drops slivers with an area
    // under about 5e-11, which have no dependable normal.
    glm::vec3 n = glm::cross(b - a, c - a);
    return glm::dot(n, n) > 1e-20f;
}

}  // namespace

ColliderGeometry::ColliderGeometry(const ColliderShape& shape, const glm::vec3& scale) {
    // A mirrored object has negative scale, which would give negative extents. Meshes take the
    // signed scale instead, so their vertices really are mirrored.
    glm::vec3 s = glm::abs(scale);
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            // Bullet wants half extents: size 2 at scale 3 gives 3.
            buildBox(glm::abs(shape.size) * 0.5f * s);
            break;
        case ColliderShape::Kind::Sphere:
            // A sphere must stay round, so the largest axis wins: radius 0.5 at scale (1, 2, 1)
            // becomes 1.
            buildSphere(std::abs(shape.radius) * std::max({s.x, s.y, s.z}));
            break;
        case ColliderShape::Kind::Cylinder:
            buildCylinder(std::abs(shape.radius) * std::max(s.x, s.z), std::abs(shape.height) * 0.5f * s.y);
            break;
        case ColliderShape::Kind::Mesh:
            if (!shape.mesh)
                problem_ = "mesh collider without a mesh";
            else
                buildMesh(*shape.mesh, scale);
            break;
    }
}

ColliderGeometry::~ColliderGeometry() = default;

void ColliderGeometry::buildBox(const glm::vec3& half) {
    float smallest = std::min({half.x, half.y, half.z});
    // Written as a negated comparison so that NaN fails it too.
    if (!(smallest > 0.0f) || !finite(half)) {
        problem_ = "box collider with an empty or invalid size";
        return;
    }
    shape_ = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    setThinMargin(smallest);
    smallestExtent_ = smallest;
    volume_ = 8.0f * half.x * half.y * half.z;
}

void ColliderGeometry::buildSphere(float radius) {
    if (!(radius > 0.0f) || !std::isfinite(radius)) {
        problem_ = "sphere collider with an empty or invalid radius";
        return;
    }
    shape_ = std::make_unique<btSphereShape>(radius);
    smallestExtent_ = radius;
    volume_ = 4.0f / 3.0f * kPi * radius * radius * radius;
}

void ColliderGeometry::buildCylinder(float radius, float halfHeight) {
    if (!(radius > 0.0f) || !(halfHeight > 0.0f) || !std::isfinite(radius) || !std::isfinite(halfHeight)) {
        problem_ = "cylinder collider with an empty or invalid size";
        return;
    }
    shape_ = std::make_unique<btCylinderShape>(btVector3(radius, halfHeight, radius));
    setThinMargin(std::min(radius, halfHeight));
    smallestExtent_ = std::min(radius, halfHeight);
    volume_ = kPi * radius * radius * 2.0f * halfHeight;
}

// Bullet keeps the margin inside box and cylinder extents; a margin thicker than the
// shape would turn it inside out.
void ColliderGeometry::setThinMargin(float smallestHalfExtent) {
    // A half extent of 0.05 gets a margin of 0.01; from 0.2 upwards the usual 0.04 applies.
    shape_->setMargin(std::min(kDefaultMargin, smallestHalfExtent * 0.2f));
}

void ColliderGeometry::buildMesh(const MeshData& mesh, const glm::vec3& scale) {
    // Only whole triangles are read: of 10 indices, 9 are used.
    std::size_t whole = mesh.indices.size() - mesh.indices.size() % 3;
    if (whole != mesh.indices.size())
        Log::warning(str("mesh collider: ", mesh.indices.size() % 3, " trailing indices ignored"));
    vertices_.reserve(mesh.positions.size() * 3);
    // Every vertex is kept, even those of skipped triangles, so that the mesh's indices still fit.
    for (const glm::vec3& p : mesh.positions) {
        glm::vec3 v = p * scale;
        vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
    }
    std::size_t skipped = 0;
    for (std::size_t i = 0; i < whole; i += 3) {
        std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        std::size_t n = mesh.positions.size();
        if (a >= n || b >= n || c >= n || !usableTriangle(mesh.positions[a] * scale, mesh.positions[b] * scale,
                                                            mesh.positions[c] * scale)) {
            ++skipped;
            continue;
        }
        indices_.insert(indices_.end(), {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
    }
    if (skipped > 0)
        Log::warning(str("mesh collider: ", skipped, " triangles skipped (index out of range, degenerate or not finite)"));
    if (indices_.empty()) {
        problem_ = "mesh collider without usable triangles";
        return;
    }
    // Bullet reads both arrays through these pointers rather than copying them, so vertices_ and
    // indices_ must not change from here on.
    triangles_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indices_.size() / 3), indices_.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(mesh.positions.size()), vertices_.data(), static_cast<int>(3 * sizeof(btScalar)));
    auto bvh = std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true, true);
    edgeInfo_ = std::make_unique<btTriangleInfoMap>();
    // Records how neighbouring triangles meet, which lets contacts on inner edges be told from
    // those on real ones.
    btGenerateInternalEdgeInfo(bvh.get(), edgeInfo_.get());
    shape_ = std::move(bvh);
    concave_ = true;
    btVector3 lo, hi;
    shape_->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 extent = (hi - lo) * 0.5f;
    // A flat floor has next to no thickness, so a mesh reports its widest half extent. Its volume
    // stays 0.
    smallestExtent_ = std::max(extent.x(), std::max(extent.y(), extent.z()));
}

}  // namespace hoyo

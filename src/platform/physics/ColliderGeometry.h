#pragma once

#include <memory>
#include <string>
#include <vector>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <glm/glm.hpp>

#include "platform/physics/ColliderShape.h"

namespace hoyo {

// The Bullet shape of one collider with the object's scale baked in, around its own
// origin (the body places it at the collider's centre). Owns everything the shape uses.
class ColliderGeometry {
public:
    ColliderGeometry(const ColliderShape& shape, const glm::vec3& scale);
    ~ColliderGeometry();
    ColliderGeometry(const ColliderGeometry&) = delete;
    ColliderGeometry& operator=(const ColliderGeometry&) = delete;

    // Null when the description cannot make a shape; problem() says why.
    btCollisionShape* shape() const { return shape_.get(); }
    const std::string& problem() const { return problem_; }
    bool concave() const { return concave_; }
    // Half the thinnest dimension: the distance a body may travel in one sub-step before
    // it needs a swept test.
    float smallestExtent() const { return smallestExtent_; }
    float volume() const { return volume_; }

private:
    void buildBox(const glm::vec3& halfExtents);
    void buildSphere(float radius);
    void buildCylinder(float radius, float halfHeight);
    void buildMesh(const MeshData& mesh, const glm::vec3& scale);
    void setThinMargin(float smallestHalfExtent);

    std::vector<btScalar> vertices_;
    std::vector<int> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> triangles_;
    std::unique_ptr<btTriangleInfoMap> edgeInfo_;
    std::unique_ptr<btCollisionShape> shape_;  // last: goes before what it points to
    std::string problem_;
    bool concave_ = false;
    float smallestExtent_ = 0.0f;
    float volume_ = 0.0f;
};

}  // namespace hoyo

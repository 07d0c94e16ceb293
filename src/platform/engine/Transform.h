#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hoyo {

class GameObject;

// Position, rotation and scale of an object relative to its parent. Axes as in the game:
// y up, forward +z, right +x; Euler angles in degrees, yaw about world y applied after
// pitch about x (then roll about z first of all), read back in 0..360.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& q);
    void setLocalScale(const glm::vec3& s);

    glm::vec3 position() const;
    glm::quat rotation() const;
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& q);

    glm::vec3 eulerAngles() const { return toEuler(rotation()); }
    glm::vec3 localEulerAngles() const { return toEuler(localRotation_); }
    void setEulerAngles(const glm::vec3& degrees) { setRotation(fromEuler(degrees)); }
    void setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(fromEuler(degrees)); }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    // Turns forward towards the target, keeping up as close to the hint as it can.
    void lookAt(const glm::vec3& target, const glm::vec3& upHint = glm::vec3(0, 1, 0));

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 transformPoint(const glm::vec3& p) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 transformDirection(const glm::vec3& d) const { return rotation() * d; }

    // Grows on every write to this transform or one of its ancestors, so backends (the
    // physics bodies) can tell whether game code moved an object.
    std::uint64_t changeCount() const;

    static glm::quat fromEuler(const glm::vec3& degrees);
    static glm::vec3 toEuler(const glm::quat& q);

private:
    void touched() { ++changes_; }

    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    std::uint64_t changes_ = 0;
};

}  // namespace hoyo

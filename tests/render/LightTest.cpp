/*
 * Aims a light in several directions and reads back the unit vector it shines along, then checks
 * that a zero vector leaves the aim as it was.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/engine/World.h"
#include "platform/render/Light.h"

namespace hoyo {
namespace {

// No window needed: scene builders aim the sun in headless runs too.
TEST(Light, ShinesWhereItIsAimedIncludingStraightDown) {
    World world;
    Light& light = world.createObject("Sun").addComponent<Light>();
    // Straight up and straight down are the hard cases, since a fixed up vector gives no sideways
    // axis there; the last aim lies just beside one. Several are not of unit length, hence the
    // normalize in the comparison.
    const glm::vec3 aims[] = {{0.6f, -1, 0.4f}, {0, -1, 0}, {0, 1, 0}, {1, 0, 0}, {-3, -0.5f, -2}, {0, -2, 1e-4f}};
    for (const glm::vec3& aim : aims) {
        light.setDirection(aim);
        glm::vec3 got = light.direction();
        EXPECT_TRUE(glm::all(glm::epsilonEqual(got, glm::normalize(aim), 1e-4f)))
            << "aimed " << aim.x << "," << aim.y << "," << aim.z << " shines " << got.x << "," << got.y << "," << got.z;
    }
    glm::vec3 before = light.direction();
    light.setDirection({0, 0, 0});
    EXPECT_EQ(light.direction(), before) << "a zero direction changes nothing";
}

}  // namespace
}  // namespace hoyo

/*
 * Checks that the camera's picking maths and its GL matrices describe the same view. The fixture
 * registers a 1280 by 720 screen as a service of the world and creates a camera there; place then
 * gives it a pose. Rays, screen points and world points are compared with each other, with the
 * transform's axes and with the result of projected, which goes through the matrices alone. Most
 * checks repeat over kPoses, so an error hidden by an unturned camera still shows.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/engine/Screen.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"

namespace hoyo {
namespace {

bool near(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

struct Pose {
    glm::vec3 position;
    glm::vec3 euler;
};

// Goes from an unturned camera at the origin to steep pitches and wide turns; the last pose also
// turns about z.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}},
    {{0, 5, -10}, {25, 0, 0}},
    {{3, 2, 7}, {10, 135, 0}},
    {{-4, 12, 1}, {80, -60, 0}},
    {{1, 1, 1}, {-15, 200, 5}},
};

class CameraMaths : public ::testing::Test {
protected:
    CameraMaths() {
        world.setService<Screen>(&screen);
        camera = &world.createObject("Cam").addComponent<Camera>();
    }
    void place(const Pose& p) {
        camera->transform().setPosition(p.position);
        camera->transform().setEulerAngles(p.euler);
    }
    // Where the GL matrices put a world point, in pixels from the bottom left.
    glm::vec2 projected(const glm::vec3& w) const {
        // Read from right to left: world to view, then view to clip space. Dividing by w
        // afterwards gives the perspective.
        glm::vec4 clip = camera->projectionMatrix() * camera->viewMatrix() * glm::vec4(w, 1.0f);
        glm::vec2 ndc = glm::vec2(clip) / clip.w;
        // Maps -1..1 to 0..size: 0 lands on (640, 360) and (1, 1) on (1280, 720). There is no flip
        // in y, because pixels count from the bottom.
        return (ndc + 1.0f) * 0.5f * glm::vec2(screen.width, screen.height);
    }

    // Declared before world, which is given its address: members are destroyed in reverse order,
    // so the screen outlives the world.
    Screen screen{1280, 720};
    World world;
    Camera* camera = nullptr;
};

TEST_F(CameraMaths, RayThroughScreenCentreRunsAlongForwardFromTheNearPlane) {
    for (const Pose& p : kPoses) {
        place(p);
        Ray ray = camera->screenPointToRay({640, 360, 0});
        glm::vec3 forward = camera->transform().forward();
        EXPECT_TRUE(near(ray.direction, forward)) << "pose at " << p.position.x << "," << p.position.y << "," << p.position.z;
        EXPECT_TRUE(near(ray.origin, p.position + forward * camera->nearClipPlane));
    }
}

TEST_F(CameraMaths, ScreenToWorldAndBackReturnsThePoint) {
    const glm::vec3 points[] = {{640, 360, 5}, {0, 0, 1}, {1280, 720, 30}, {100, 650, 0.5f}, {1000, 20, 200}};
    for (const Pose& p : kPoses) {
        place(p);
        for (const glm::vec3& s : points) {
            glm::vec3 back = camera->worldToScreenPoint(camera->screenToWorldPoint(s));
            // The tolerance of 0.05 applies to x and y in pixels and to z as a distance, which
            // here goes up to 200.
            EXPECT_TRUE(near(back, s, 0.05f)) << s.x << "," << s.y << "," << s.z << " came back as " << back.x << ","
                                              << back.y << "," << back.z;
        }
    }
}

// The drawn picture and the picking maths must agree, or taps land beside what they hit.
TEST_F(CameraMaths, GlMatricesPutWorldPointsWhereWorldToScreenPointDoes) {
    const glm::vec3 offsets[] = {{0, 0, 5}, {2, 0, 5}, {0, 1.5f, 4}, {-3, -1, 9}, {1, 2, 20}};
    for (const Pose& p : kPoses) {
        place(p);
        for (const glm::vec3& o : offsets) {
            // The offset is given in the camera's own axes, so its z is the distance along forward
            // expected below, whatever the pose.
            glm::vec3 w = camera->transform().transformPoint(o);
            glm::vec3 s = camera->worldToScreenPoint(w);
            glm::vec2 gl = projected(w);
            EXPECT_NEAR(gl.x, s.x, 0.05f) << "offset " << o.x << "," << o.y << "," << o.z;
            EXPECT_NEAR(gl.y, s.y, 0.05f);
            EXPECT_NEAR(s.z, o.z, 1e-3f) << "z is the distance along forward";
        }
    }
}

TEST_F(CameraMaths, RightOfTheCameraIsRightOnScreenAndUpIsUp) {
    // This pose is turned by 135 degrees, so screen directions taken by mistake from the world's
    // axes would not match the camera's.
    place(kPoses[2]);
    glm::vec3 ahead = camera->transform().transformPoint({0, 0, 5});
    glm::vec3 right = ahead + camera->transform().right();
    glm::vec3 up = ahead + camera->transform().up();
    EXPECT_NEAR(camera->worldToScreenPoint(ahead).x, 640.0f, 0.01f);
    EXPECT_GT(projected(right).x, 700.0f);
    EXPECT_GT(projected(up).y, 400.0f);
}

TEST_F(CameraMaths, AspectFollowsTheScreen) {
    EXPECT_NEAR(camera->aspect(), 1280.0f / 720.0f, 1e-6f);
    // Assigned in place: the world keeps the same pointer, and the camera must see the new size
    // without being told.
    screen = {720, 1280};
    EXPECT_NEAR(camera->aspect(), 720.0f / 1280.0f, 1e-6f);
    // The vertical field of view holds: the top edge stays at half of it above forward.
    Ray top = camera->screenPointToRay({360, 1280, 0});
    // For a unit direction, asin of y is its angle above the horizon, which is also the angle
    // above forward because this camera is unturned.
    EXPECT_NEAR(glm::degrees(std::asin(top.direction.y)), camera->fieldOfView * 0.5f, 0.01f);
}

}  // namespace
}  // namespace hoyo

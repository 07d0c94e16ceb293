#include "ScreenshotFixture.h"

#include "platform/render/GpuMesh.h"
#include "platform/render/Meshes.h"

namespace hoyo::test {
namespace {

glm::vec4 litGround(bool inShadow) { return litColor(kGrey, {0, 1, 0}, inShadow); }

class Culling : public ScreenshotTest {};

// Each box has its own mesh, so each drawn one is a draw of its own. The camera at the
// origin looks along +z with haze ending at 60.
TEST_F(Culling, OnlyMeshesInViewAndNearerThanTheHazesEndAreDrawn) {
    struct Case {
        const char* what;
        glm::vec3 at;
        bool drawn;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 10}, true},
        {"behind the camera", {0, 0, -10}, false},
        {"far to the right of the view", {40, 0, 10}, false},
        {"its centre off the left edge, a corner in view", {-11.0f, 0, 10}, true},
        {"past the end of the haze", {0, 0, 75}, false},
        {"straddling the end of the haze", {0, 0, 60.5f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        Camera& camera = addCamera({0, 0, 0}, {0, 0, 1}, kSky);
        camera.fogStart = 40.0f;
        camera.fogEnd = 60.0f;
        Material red;
        red.color = kRed;
        red.lit = false;
        addMesh("Marker", Meshes::box({1, 1, 1}), red, {0, 0, 5});  // always drawn
        addMesh("Box", Meshes::box({2, 2, 2}), red, c.at);
        Image shot = drawFrame();
        EXPECT_EQ(renderer().stats().drawCalls, c.drawn ? 2 : 1);
        if (c.at.x < -10.0f) {  // the part of the box inside the view shows at the screen's left edge
            EXPECT_COLOR_NEAR(pixel(shot, {1.0f, 360.0f}), kRed, 0.04f);
        }
    }
}

// A box whose stand-in is a wide box, whose own stand-in is a tall one: the camera draws
// the coarsest mesh meant for the box's height on screen (62 pixels at 10 m).
TEST_F(Culling, AMeshLessTallOnScreenThanItsStandInsThresholdIsDrawnWithTheStandIn) {
    struct Case {
        float distance;
        bool wide, tall;
    };
    const Case cases[] = {{10.0f, false, false}, {40.0f, true, false}, {100.0f, false, true}};
    MeshHandle tall = Meshes::box({1, 4, 1});
    MeshHandle wide = Meshes::withCoarser(Meshes::box({4, 1, 1}), tall, 10.0f);
    MeshHandle box = Meshes::withCoarser(Meshes::box({1, 1, 1}), wide, 20.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.distance << " m");
        restart();
        Camera& camera = addCamera({0, 0, 0}, {0, 0, 1}, kSky);
        Material red;
        red.color = kRed;
        red.lit = false;
        addMesh("Box", box, red, {0, 0, c.distance});
        Image shot = drawFrame();
        EXPECT_COLOR_NEAR(pixel(shot, onScreen(camera, {0, 0, c.distance})), kRed, 0.04f);
        EXPECT_COLOR_NEAR(pixel(shot, onScreen(camera, {1.5f, 0, c.distance})), c.wide ? kRed : kSky, 0.04f) << "beside";
        EXPECT_COLOR_NEAR(pixel(shot, onScreen(camera, {0, 1.5f, c.distance})), c.tall ? kRed : kSky, 0.04f) << "above";
    }
}

// A ground big enough to be drawn in chunks shows whole, with no chunk missing, takes the
// shadow of a box standing on it and is lit where the shadow map does not reach.
TEST_F(Culling, ChunkedGroundShowsWholeAndTakesShadowsWhereTheyFall) {
    Camera& camera = addCamera({0, 12, -20}, {0, 0, 10}, kSky);
    addLight(kSunDirection, kSun, kAmbient, true);
    Material ground;
    ground.color = kGrey;
    ground.castShadows = false;
    MeshHandle plane = Meshes::plane(400, 400, 100, 100);
    ASSERT_GT(plane->indices.size() / 3, 4 * GpuMesh::kChunkTriangles) << "the ground must be big enough to chunk";
    addMesh("Ground", plane, ground, {0, 0, 0});
    Material red;
    red.color = kRed;
    addMesh("Box", Meshes::box({1, 1, 1}), red, {0, 0.5f, 0});
    Image shot = drawFrame();

    EXPECT_COLOR_NEAR(pixel(shot, onScreen(camera, {0.8f, 0, 0})), litGround(true), 0.04f) << "under the box's shadow";
    EXPECT_COLOR_NEAR(pixel(shot, onScreen(camera, {-2.0f, 0, -2.0f})), litGround(false), 0.04f) << "beside the box";
    // Every pixel of the lower half of the screen is lit ground, from near to far.
    int holes = 0;
    for (int y = 10; y < 220; y += 7)
        for (int x = 5; x < 1280; x += 23) {
            glm::vec4 c = pixel(shot, glm::vec2(x, y));
            if (glm::length(glm::vec3(c) - glm::vec3(litGround(false))) > 0.04f &&
                glm::length(glm::vec3(c) - glm::vec3(litGround(true))) > 0.04f)
                ++holes;
        }
    EXPECT_EQ(holes, 0) << "pixels of the ground that show something else";
    // The chunks behind the camera are not drawn: fewer draws than chunks (and the box's two).
    EXPECT_LT(renderer().stats().drawCalls, 2 + static_cast<int>(plane->indices.size() / 3 / GpuMesh::kChunkTriangles));
}

}  // namespace
}  // namespace hoyo::test

/*
 * Draws small scenes and compares single pixels with colours known beforehand, from a material, a
 * blend or litColor(). The usual path is to build a scene, draw a frame, project a world point
 * with onScreen() and check the pixel there within a tolerance; a few tests look at window events,
 * renderer statistics or two whole pictures instead. Tests that build a scene more than once call
 * restart() in between, which destroys the objects that camera, light and box point to, and the
 * next build sets them again.
 */
#include "ScreenshotFixture.h"

#include "platform/engine/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Meshes.h"

namespace hoyo::test {
namespace {

class Screenshot : public ScreenshotTest {
protected:
    // A red unit box on a grey ground, the sun from above and behind the camera's left, so
    // the top, the face towards the camera and the face to its right all read differently;
    // the box's shadow falls on the ground towards +x, in view.
    void buildBoxScene(bool shadows = true) {
        camera = &addCamera({3, 3, -4}, {0, 0.5f, 0}, kSky);
        light = &addLight(kSunDirection, kSun, kAmbient, shadows);
        Material ground;
        ground.color = kGrey;
        // With the ground not casting, the box is the only caster unless a test adds more.
        ground.castShadows = false;
        addMesh("Ground", Meshes::plane(8, 8), ground, {0, 0, 0});
        Material red;
        red.color = kRed;
        box = &addMesh("Box", Meshes::box({1, 1, 1}), red, {0, 0.5f, 0});
    }

    // The world owns these objects. The pointers dangle after restart() until a scene is built
    // again.
    Camera* camera = nullptr;
    Light* light = nullptr;
    MeshRenderer* box = nullptr;
};

TEST_F(Screenshot, WindowDrawableMatchesTheRequestedSize) {
    EXPECT_EQ(window().screen().width, 1280);
    EXPECT_EQ(window().screen().height, 720);
    EXPECT_FALSE(window().quitRequested());
}

TEST_F(Screenshot, EventsReachHandlersInOrderAndQuitIsRemembered) {
    std::vector<std::string> seen;
    int first = window().addEventHandler([&](const SDL_Event& e) {
        if (e.type == SDL_QUIT) seen.push_back("first");
    });
    window().addEventHandler([&](const SDL_Event& e) {
        if (e.type == SDL_QUIT) seen.push_back("second");
    });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    window().pollEvents();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(window().quitRequested());
    // Removing the first handler must leave the second in place, so the next quit adds one entry,
    // not two.
    window().removeEventHandler(first);
    SDL_PushEvent(&quit);
    window().pollEvents();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "second"}));
}

TEST_F(Screenshot, ResizedWindowResizesTheScreenAndTheScreenshot) {
    addCamera({0, 0, -5}, {0, 0, 0}, kSky);
    SDL_SetWindowSize(window().handle(), 800, 600);
    // The window system answers a resize later, through events, so this polls for up to 100 steps
    // of 10 ms, about a second, and the assertion below stops the test if the new size never
    // arrives.
    for (int i = 0; i < 100 && window().screen().width != 800; ++i) {
        SDL_Delay(10);
        window().pollEvents();
    }
    ASSERT_EQ(window().screen().width, 800);
    EXPECT_EQ(window().screen().height, 600);
    Image shot = drawFrame();
    EXPECT_EQ(shot.width, 800);
    EXPECT_EQ(shot.height, 600);
    EXPECT_COLOR_NEAR(pixel(shot, {799, 599}), kSky, 0.01f) << "the whole new size is drawn";
}

TEST_F(Screenshot, LitBoxShowsThreeShadingsOverBackgroundAndGround) {
    buildBoxScene();
    Image shot = drawFrame();
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    struct Probe {
        const char* what;
        glm::vec3 world;
        glm::vec3 normal;
    };
    const Probe faces[] = {
        {"top", {0, 1, 0}, {0, 1, 0}},
        {"face towards the camera", {0, 0.5f, -0.5f}, {0, 0, -1}},
        {"face away from the sun", {0.5f, 0.5f, 0}, {1, 0, 0}},
        {"lit ground", {-1.5f, 0, -2.0f}, {0, 1, 0}},
    };
    for (const Probe& p : faces) {
        SCOPED_TRACE(p.what);
        // The first letter of the name picks the surface colour: "lit ground" alone starts with
        // 'l' and is grey, the others are red. A new or renamed probe has to keep to this.
        glm::vec4 expected = p.what[0] == 'l' ? litColor(kGrey, p.normal) : litColor(kRed, p.normal);
        EXPECT_COLOR_NEAR(pixel(shot, onScreen(*camera, p.world)), expected, 0.04f);
    }
    glm::vec4 top = pixel(shot, onScreen(*camera, {0, 1, 0}));
    glm::vec4 front = pixel(shot, onScreen(*camera, {0, 0.5f, -0.5f}));
    // With this sun the top's red should be about 0.81 and the front's about 0.42, so a margin of
    // 0.2 holds even with some error in both.
    EXPECT_GT(top.r, front.r + 0.2f) << "the top faces the sun more than the front does";
    EXPECT_COLOR_NEAR(pixel(shot, {640, 715}), kSky, 0.01f);
    EXPECT_COLOR_NEAR(pixel(shot, {5, 715}), kSky, 0.01f);
}

TEST_F(Screenshot, BoxShadowDarkensTheGroundOnlyWithShadowsOn) {
    // Followed back towards the sun, a ray from here moves 0.6 in x and 0.4 in z for each unit of
    // height. It meets the box's side at x = 0.5 at height 0.5 and z = -0.2, so the point is in
    // shadow.
    const glm::vec3 shaded{0.8f, 0, 0};  // under the box's shadow towards +x
    for (bool shadows : {true, false}) {
        SCOPED_TRACE(shadows ? "shadows on" : "shadows off");
        if (!shadows) restart();
        buildBoxScene(shadows);
        Image shot = drawFrame();
        EXPECT_COLOR_NEAR(pixel(shot, onScreen(*camera, shaded)), litColor(kGrey, {0, 1, 0}, shadows), 0.04f);
        EXPECT_COLOR_NEAR(pixel(shot, onScreen(*camera, {1.5f, 0, -1.5f})), litColor(kGrey, {0, 1, 0}), 0.04f)
            << "ground clear of the box stays lit";
    }
}

// The shadow map skips the faces of a solid turned away from the light: the picture is
// the one its faces give when all of them cast.
TEST_F(Screenshot, SolidsCastTheShadowsTheirFacesCastWhenAllOfThemDraw) {
    // Builds the same scene from scratch each time, with the closed flag of the two extra solids
    // as the only difference. The picture is returned by value, so the first one outlives the
    // restart for the second.
    auto draw = [&](bool closed) -> Image {
        restart();
        buildBoxScene();
        Material red;
        red.color = kRed;
        for (auto [mesh, at] : {std::pair{Meshes::sphere(0.6f, 14, 9), glm::vec3(-1.5f, 1.2f, 1.0f)},
                                std::pair{Meshes::cylinder(0.4f, 1.5f, 9), glm::vec3(1.5f, 0.75f, 1.5f)}}) {
            EXPECT_TRUE(mesh->closed);
            // The mesh is shared and const, so the flag is changed on a copy.
            MeshData data = *mesh;
            data.closed = closed;
            addMesh("Solid", std::make_shared<const MeshData>(std::move(data)), red, at);
        }
        return drawFrame();
    };
    Image open = draw(false), solid = draw(true);
    // The loop below indexes both pictures by the size of the first, so the sizes must match
    // before it runs.
    ASSERT_EQ(open.pixels.size(), solid.pixels.size());
    int differing = 0;
    // Counts channels, not pixels. The bytes are promoted to int before the subtraction, so a
    // negative difference does not wrap, and a difference of up to 2 steps out of 255 is let
    // through.
    for (std::size_t i = 0; i < open.pixels.size(); ++i)
        if (std::abs(open.pixels[i] - solid.pixels[i]) > 2) ++differing;
    EXPECT_EQ(differing, 0) << "colour channels that differ";
}

// The shadow map is kept while nothing that casts moves; a caster moving inside the
// others' box (the light's fit unchanged) or a turning light draws it again.
TEST_F(Screenshot, ShadowFollowsAMovingCasterAndATurningLight) {
    for (bool turnLight : {false, true}) {
        SCOPED_TRACE(turnLight ? "the light turns" : "the box moves");
        restart();
        buildBoxScene();
        Material red;
        red.color = kRed;
        // Two more casters hold the casters' box still while the first box moves.
        addMesh("Corner", Meshes::box({1, 1, 1}), red, {-3.0f, 0.5f, 2.0f});
        // Together the two corner boxes span -3.5 to 3.5 in x and -2.5 to 2.5 in z. The first box
        // lies inside that both at the origin and after its move, when it covers -2 to -1 in x.
        addMesh("Corner", Meshes::box({1, 1, 1}), red, {3.0f, 0.5f, -2.0f});
        const glm::vec3 shaded{0.8f, 0, 0};
        Image first = drawFrame();
        ASSERT_LT(pixel(first, onScreen(*camera, shaded)).r, litColor(kGrey, {0, 1, 0}).r - 0.2f) << "in shadow at first";
        // With nothing moved, this frame can reuse the shadow map, so the next one shows whether a
        // change really replaces it.
        drawFrame();  // a still frame between
        // The new direction mirrors the old one in x. The shadow swings to the other side of the
        // box, but the ground meets the light at the same angle, so litColor(), which knows only
        // kSunDirection, still gives the right value.
        if (turnLight)
            light->setDirection(glm::normalize(glm::vec3(-0.6f, -1.0f, 0.4f)));
        else
            box->transform().setPosition({-1.5f, 0.5f, 0});
        Image moved = drawFrame();
        EXPECT_COLOR_NEAR(pixel(moved, onScreen(*camera, shaded)), litColor(kGrey, {0, 1, 0}), 0.04f) << "no stale shadow";
        if (!turnLight) {
            // The probe moved with the box: -0.7 is 0.8 to the right of its new centre at -1.5,
            // just as the first probe was 0.8 from the origin.
            EXPECT_LT(pixel(moved, onScreen(*camera, {-0.7f, 0, 0})).r, litColor(kGrey, {0, 1, 0}).r - 0.2f)
                << "the shadow went with the box";
        }
    }
}

// An aim mark lies partly under the ground's surface (as on a slope), runs under a box and
// past the ground's edge: it shows whole on the ground, and neither on the box nor in the sky.
TEST_F(Screenshot, DecalsDrawOnlyOverVisibleGround) {
    Camera& cam = addCamera({0, 6, -6}, {0, 0, 0}, kSky);
    Material ground;
    ground.color = kGrey;
    // All three materials are unlit, so the probes can be compared with the plain material
    // colours.
    ground.lit = false;
    ground.ground = true;
    addMesh("Ground", Meshes::plane(4, 4), ground, {0, 0, 0});
    Material red;
    red.color = kRed;
    red.lit = false;
    addMesh("Box", Meshes::box({1, 1, 1}), red, {0, 0.5f, 0});
    Material mark;
    mark.color = {1.0f, 0.85f, 0.2f, 1.0f};
    mark.lit = false;
    mark.decal = true;
    // Lying 0.02 under the surface, the mark would be hidden by an ordinary depth test against the
    // ground.
    addMesh("Mark", Meshes::plane(12, 0.6f), mark, {0, -0.02f, 0});
    Image frame = drawFrame();
    // The four probes are the mark over open ground, the box standing on the mark, the mark past
    // the ground's edge, and ground beside the mark.
    EXPECT_COLOR_NEAR(pixel(frame, onScreen(cam, {1.5f, 0, 0})), mark.color, 0.05f);
    EXPECT_COLOR_NEAR(pixel(frame, onScreen(cam, {0, 1.0f, -0.5f})), kRed, 0.05f);
    EXPECT_COLOR_NEAR(pixel(frame, onScreen(cam, {5.0f, 0, 0})), kSky, 0.05f);
    EXPECT_COLOR_NEAR(pixel(frame, onScreen(cam, {1.5f, 0, 1.2f})), kGrey, 0.05f);
}

TEST_F(Screenshot, DisabledRendererAndInactiveObjectAreNotDrawn) {
    buildBoxScene();
    box->setEnabled(false);
    glm::vec2 top = onScreen(*camera, {0, 1, 0});
    // The line of sight from the camera at (3, 3, -4) through the top's centre reaches the ground
    // at (-1.5, 0, 2), inside the plane and clear of any shadow, so fully lit grey is expected
    // there.
    glm::vec4 behind = litColor(kGrey, {0, 1, 0});  // the ground the box hid
    EXPECT_COLOR_NEAR(pixel(drawFrame(), top), behind, 0.04f);
    box->setEnabled(true);
    EXPECT_COLOR_NEAR(pixel(drawFrame(), top), litColor(kRed, {0, 1, 0}), 0.04f);
    // The component is enabled again by now, so this checks the object's own switch separately.
    box->gameObject().setActive(false);
    EXPECT_COLOR_NEAR(pixel(drawFrame(), top), behind, 0.04f);
}

TEST_F(Screenshot, QuadsDrawInOrderBlendedOverTheScene) {
    buildBoxScene();
    const glm::vec4 green{0.1f, 0.9f, 0.3f, 1.0f};
    const glm::vec4 halfBlue{0.0f, 0.0f, 1.0f, 0.5f};
    const glm::vec4 halfYellow{1.0f, 1.0f, 0.0f, 0.5f};
    addQuad({20, 20}, {120, 120}, green);
    addQuad({70, 20}, {170, 120}, halfBlue);      // half over the green quad
    addQuad({1100, 600}, {1260, 700}, halfYellow);  // over the sky
    Image shot = drawFrame();
    EXPECT_COLOR_NEAR(pixel(shot, {40, 70}), green, 0.01f);
    // Half of each colour gives (0.05, 0.45, 0.65). The order matters: with green drawn last, the
    // opaque quad would cover the blue one and the pixel would be plain green.
    EXPECT_COLOR_NEAR(pixel(shot, {100, 70}), 0.5f * green + 0.5f * halfBlue, 0.01f) << "the later quad is on top";
    EXPECT_COLOR_NEAR(pixel(shot, {1180, 650}), 0.5f * kSky + 0.5f * halfYellow, 0.01f);
    EXPECT_TRUE(canvas().quads().empty()) << "the canvas starts each frame empty";
    // The count still describes the frame just drawn, although the canvas has already been
    // emptied.
    EXPECT_EQ(renderer().stats().quads, 3);
}

TEST_F(Screenshot, TexturedQuadShowsThePictureUprightAndFollowsUpdates) {
    addCamera({0, 0, -5}, {0, 0, 0}, kSky);
    // Rows from the top: red, green / blue, white.
    Image picture{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
    int id = canvas().textures().add(picture);
    addQuad({200, 20}, {300, 120}, glm::vec4(1.0f), id);
    Image shot = drawFrame();
    // Each texel covers 50 by 50 pixels of the quad, and the probes sit at texel centres, where
    // filtering mixes in none of the neighbours.
    EXPECT_COLOR_NEAR(pixel(shot, {225, 95}), glm::vec4(1, 0, 0, 1), 0.03f) << "top left";
    EXPECT_COLOR_NEAR(pixel(shot, {275, 95}), glm::vec4(0, 1, 0, 1), 0.03f) << "top right";
    EXPECT_COLOR_NEAR(pixel(shot, {225, 45}), glm::vec4(0, 0, 1, 1), 0.03f) << "bottom left";
    EXPECT_COLOR_NEAR(pixel(shot, {275, 45}), glm::vec4(1, 1, 1, 1), 0.03f) << "bottom right";

    canvas().textures().update(id, Image{1, 1, {255, 0, 255, 255}});
    // The quad has to be added again because drawing a frame empties the canvas. The id stays the
    // same even though the new picture has another size.
    addQuad({200, 20}, {300, 120}, glm::vec4(1.0f), id);
    EXPECT_COLOR_NEAR(pixel(drawFrame(), {225, 95}), glm::vec4(1, 0, 1, 1), 0.03f) << "a newer version is uploaded";
}

TEST_F(Screenshot, MaterialTextureTintedAndUnlit) {
    addCamera({0, 0, -3}, {0, 0, 0}, kSky);
    Material m;
    m.lit = false;
    m.color = {1.0f, 0.5f, 1.0f, 1.0f};
    // Top half white, bottom half blue, as the picture is stored.
    m.texture = std::make_shared<const Image>(Image{1, 2, {255, 255, 255, 255, 0, 0, 255, 255}});
    GameObject& quad = addMesh("Sign", Meshes::plane(2, 2), m, {0, 0, 0}).gameObject();
    quad.transform().setEulerAngles({-90, 0, 0});  // stand the plane up, facing the camera
    Image shot = drawFrame();
    // The tint multiplies the texture: white becomes (1, 0.5, 1), while blue has no green to lose
    // and stays as it is.
    EXPECT_COLOR_NEAR(pixel(shot, {640, 460}), glm::vec4(1.0f, 0.5f, 1.0f, 1), 0.03f) << "upper half: white, tinted";
    EXPECT_COLOR_NEAR(pixel(shot, {640, 260}), glm::vec4(0.0f, 0.0f, 1.0f, 1), 0.03f) << "lower half: blue";
}

TEST_F(Screenshot, CamerasDrawByDepthTheLaterClearing) {
    Camera& top = addCamera({0, 0, -5}, {0, 0, 0}, {1, 0, 0, 1});
    // The camera created first gets the higher depth, so creation order alone would leave the
    // picture green and fail the check.
    top.depth = 1;
    addCamera({0, 0, -5}, {0, 0, 0}, {0, 1, 0, 1}).depth = 0;
    EXPECT_COLOR_NEAR(pixel(drawFrame(), {640, 360}), glm::vec4(1, 0, 0, 1), 0.01f);
    EXPECT_EQ(renderer().stats().cameras, 2);
    top.setEnabled(false);
    EXPECT_COLOR_NEAR(pixel(drawFrame(), {640, 360}), glm::vec4(0, 1, 0, 1), 0.01f);
}

TEST_F(Screenshot, WaterMovesBetweenFrames) {
    camera = &addCamera({0, 2, -4}, {0, 0, 0}, kSky);
    addLight(kSunDirection, kSun, kAmbient, false);
    Material water;
    water.color = {0.1f, 0.35f, 0.6f, 1.0f};
    water.water = true;
    addMesh("Water", Meshes::plane(10, 10, 40, 40), water, {0, 0, 0});
    std::vector<glm::vec2> probes;
    for (float x = -1.5f; x <= 1.5f; x += 0.5f) probes.push_back(onScreen(*camera, {x, 0, 0.5f}));
    Image first = drawFrame();
    Image later = drawFrame(0.3);
    float change = 0.0f;
    // The change is summed over seven points, since a single one may happen to look nearly the
    // same in both frames.
    for (glm::vec2 p : probes) change += glm::length(pixel(first, p) - pixel(later, p));
    EXPECT_GT(change, 0.05f) << "waves and highlights move with time";
    for (glm::vec2 p : probes) EXPECT_GT(pixel(later, p).b, pixel(later, p).r) << "still reads as water";
}

TEST_F(Screenshot, RenderersSharingAMeshBatchIntoFewDraws) {
    addCamera({0, 30, -30}, {0, 0, 0}, kSky);
    addLight(kSunDirection, kSun, kAmbient, true);
    MeshHandle box = Meshes::box({0.5f, 0.5f, 0.5f});
    Material m;
    for (int i = 0; i < 500; ++i) {
        // The colour differs between neighbours while the mesh stays the same, so the draw count
        // below also shows that different colours do not split a batch.
        m.color = {float(i % 7) / 7.0f, 0.5f, 0.5f, 1.0f};
        addMesh("B", box, m, {float(i % 25) - 12.0f, 0.25f, float(i / 25) - 10.0f});
    }
    drawFrame();
    EXPECT_EQ(renderer().stats().meshes, 500);
    EXPECT_EQ(renderer().stats().cachedMeshes, 1);
    // The 500 boxes stand in 20 rows of 25, and one draw for each would far exceed this limit.
    EXPECT_LE(renderer().stats().drawCalls, 2) << "one shadow draw and one colour draw";
}

TEST_F(Screenshot, MalformedMeshDataDrawsOnlyItsValidTriangles) {
    camera = &addCamera({0, 0, -3}, {0, 0, 0}, kSky);
    auto data = std::make_shared<MeshData>();
    data->positions = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};  // normals and uvs missing
    // The first triangle is valid. The second names vertex 999 where just three exist, so it has
    // to be dropped without losing the first.
    data->indices = {0, 1, 2, 0, 2, 999};
    Material m;
    m.lit = false;
    m.color = {1, 1, 0, 1};
    addMesh("Odd", data, m, {0, 0, 0});
    Image shot = drawFrame();
    EXPECT_COLOR_NEAR(pixel(shot, onScreen(*camera, {-0.5f, 0.5f, 0})), glm::vec4(1, 1, 0, 1), 0.01f);
    // This point lies across the diagonal from the valid triangle, so any colour but the sky means
    // something else was drawn.
    EXPECT_COLOR_NEAR(pixel(shot, onScreen(*camera, {0.5f, -0.5f, 0})), kSky, 0.01f);
}

}  // namespace
}  // namespace hoyo::test

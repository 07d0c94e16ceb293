#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "platform/engine/MeshData.h"
#include "platform/engine/Screen.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/render/XvfbServer.h"

namespace hoyo::test {

// The lit scene the render tests build: a sky, a white sun from above and behind the
// camera's left, a grey ground and a red box.
inline constexpr glm::vec4 kSky{0.40f, 0.60f, 0.90f, 1.0f};
inline constexpr glm::vec3 kAmbient{0.2f, 0.2f, 0.2f};
inline constexpr glm::vec3 kSun{1.0f, 1.0f, 1.0f};
inline const glm::vec3 kSunDirection = glm::normalize(glm::vec3(0.6f, -1.0f, 0.4f));
inline constexpr glm::vec4 kGrey{0.6f, 0.6f, 0.6f, 1.0f};
inline constexpr glm::vec4 kRed{0.8f, 0.2f, 0.2f, 1.0f};

// Lambert with that sun: what a lit face of this colour should read.
inline glm::vec4 litColor(const glm::vec4& albedo, const glm::vec3& normal, bool inShadow = false) {
    float ndl = inShadow ? 0.0f : std::max(glm::dot(normal, -kSunDirection), 0.0f);
    return glm::vec4(glm::vec3(albedo) * (kAmbient + kSun * ndl), 1.0f);
}

// A real window under a private Xvfb, a world with the renderer and a canvas, and helpers to
// build a small scene, draw one frame through the PNG path (build/screenshots/<suite>/<test>.png)
// and read its pixels back. Tests
// of other layers (texts, buttons) add to canvas() or the world before drawFrame().
class ScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A fresh window, world and renderer, as a new test would get.
    void restart();

    World& world() { return *world_; }
    Canvas2D& canvas() { return canvas_; }
    Renderer& renderer() { return *renderer_; }
    Window& window() { return *window_; }

    Camera& addCamera(const glm::vec3& position, const glm::vec3& target, const glm::vec4& background);
    Light& addLight(const glm::vec3& direction, const glm::vec3& color, const glm::vec3& ambient, bool shadows);
    MeshRenderer& addMesh(const std::string& name, MeshHandle mesh, const Material& material, const glm::vec3& position);
    void addQuad(glm::vec2 min, glm::vec2 max, const glm::vec4& color, int texture = 0);

    // Runs one world frame of dt seconds (the renderer draws in it), saves the screenshot
    // and returns it as read back from the file.
    Image drawFrame(double dt = 1.0 / 60.0);
    // RGBA in 0..1 at a screen point in pixels from the bottom left.
    static glm::vec4 pixel(const Image& image, glm::vec2 screenPoint);
    // Where a world point lands on screen through the camera.
    glm::vec2 onScreen(const Camera& camera, const glm::vec3& world) const;

    std::filesystem::path output;

private:
    static std::unique_ptr<XvfbServer> xvfb_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Renderer> renderer_;
    Canvas2D canvas_;
};

// "colour (r,g,b,a)" for failure messages.
std::string describe(const glm::vec4& c);

#define EXPECT_COLOR_NEAR(actual, expected, tolerance)                                                     \
    EXPECT_LE(glm::length(glm::vec3(actual) - glm::vec3(expected)), (tolerance))                            \
        << "got " << ::hoyo::test::describe(actual) << ", expected " << ::hoyo::test::describe(expected)

}  // namespace hoyo::test

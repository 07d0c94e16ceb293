#pragma once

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

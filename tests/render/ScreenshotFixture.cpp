/*
 * Runs a test's scene in a real window on an X server and hands the picture back for pixel checks.
 * The server is shared by a whole suite, while the window, world and renderer are made for each
 * test and destroyed in reverse order. Helpers fill the world and the canvas, drawFrame() runs one
 * frame and passes it through a PNG file, and onScreen() finds the point at which pixel() samples
 * it.
 */
#include "ScreenshotFixture.h"

#include <sstream>

#include "platform/engine/GameObject.h"
#include "platform/render/ImageFile.h"
#include "platform/render/MeshFilter.h"

namespace hoyo::test {

std::unique_ptr<XvfbServer> ScreenshotTest::xvfb_;

void ScreenshotTest::SetUpTestSuite() {
    if (XvfbServer::available() && !xvfb_) xvfb_ = std::make_unique<XvfbServer>(1280, 720);
}

void ScreenshotTest::TearDownTestSuite() { xvfb_.reset(); }

// A skip or a failed assertion returns early with window_, world_ and renderer_ still null;
// GoogleTest then leaves out the test body but still calls TearDown().
void ScreenshotTest::SetUp() {
    if (!XvfbServer::available()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb); screenshot tests need it";
    ASSERT_TRUE(xvfb_ && xvfb_->running()) << "Xvfb did not start: " << (xvfb_ ? xvfb_->error() : "");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Kept in the build folder (overwritten on each run) so a failure can be looked at.
    output = std::filesystem::path(HOYO_BINARY_DIR) / "screenshots" / info->test_suite_name();
    std::filesystem::create_directories(output);
    output /= std::string(info->name()) + ".png";
    Window::Settings settings;
    settings.vsync = false;
    window_ = std::make_unique<Window>(settings);
    world_ = std::make_unique<World>(WallClock::Mode::Manual);
    // The world receives pointers into window_ and this fixture, which is why TearDown() destroys
    // it before the window.
    world_->setService<Screen>(&window_->screen());
    world_->setService<Canvas2D>(&canvas_);
    renderer_ = std::make_unique<Renderer>();
    world_->addSystem(*renderer_);
}

// References to the old world, window or renderer dangle after this. canvas_ is not rebuilt, so
// its textures and any quads not yet drawn carry over.
void ScreenshotTest::restart() {
    TearDown();
    SetUp();
}

// The renderer's GL objects live in the window's context, so it goes first.
void ScreenshotTest::TearDown() {
    // Both are null when SetUp() skipped the test.
    if (world_ && renderer_) world_->removeSystem(*renderer_);
    renderer_.reset();
    world_.reset();
    window_.reset();
}

Camera& ScreenshotTest::addCamera(const glm::vec3& position, const glm::vec3& target, const glm::vec4& background) {
    GameObject& o = world().createObject("Camera");
    o.setTag("MainCamera");
    o.transform().setPosition(position);
    o.transform().lookAt(target);
    Camera& camera = o.addComponent<Camera>();
    camera.backgroundColor = background;
    return camera;
}

Light& ScreenshotTest::addLight(const glm::vec3& direction, const glm::vec3& color, const glm::vec3& ambient, bool shadows) {
    Light& light = world().createObject("Light").addComponent<Light>();
    light.setDirection(direction);
    light.color = color;
    light.intensity = 1.0f;
    light.ambientColor = ambient;
    light.softShadows = shadows;
    return light;
}

MeshRenderer& ScreenshotTest::addMesh(const std::string& name, MeshHandle mesh, const Material& material,
                                      const glm::vec3& position) {
    GameObject& o = world().createObject(name);
    o.transform().setPosition(position);
    o.addComponent<MeshFilter>(std::move(mesh));
    return o.addComponent<MeshRenderer>(material);
}

void ScreenshotTest::addQuad(glm::vec2 min, glm::vec2 max, const glm::vec4& color, int texture) {
    Quad2D q;
    q.min = min;
    q.max = max;
    q.color = color;
    q.texture = texture;
    canvas().add(q);
}

// Events are polled first so that a resize is known before the frame is drawn. The picture is
// saved before the swap, because the contents of the back buffer are undefined after it.
Image ScreenshotTest::drawFrame(double dt) {
    window().pollEvents();
    world().frame(dt);
    EXPECT_TRUE(renderer().saveScreenshot(output)) << output;
    window().swap();
    std::string error;
    std::optional<Image> image = ImageFile::load(output, error);
    EXPECT_TRUE(image) << error;
    return image ? *image : Image{};
}

// Rows are stored from the top while p counts from the bottom, so in a picture 600 high a y of 599
// is row 0 and a y of 0 is row 599. A point outside records a failure and returns -1 in each
// channel, a colour no picture holds.
glm::vec4 ScreenshotTest::pixel(const Image& image, glm::vec2 p) {
    int x = static_cast<int>(p.x), y = image.height - 1 - static_cast<int>(p.y);
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        ADD_FAILURE() << "pixel " << p.x << "," << p.y << " is off the " << image.width << "x" << image.height << " picture";
        return glm::vec4(-1.0f);
    }
    const std::uint8_t* px = &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4];
    return glm::vec4(px[0], px[1], px[2], px[3]) / 255.0f;
}

glm::vec2 ScreenshotTest::onScreen(const Camera& camera, const glm::vec3& w) const {
    return glm::vec2(camera.worldToScreenPoint(w));
}

std::string describe(const glm::vec4& c) {
    std::ostringstream out;
    out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    return out.str();
}

}  // namespace hoyo::test

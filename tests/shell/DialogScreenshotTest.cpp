/*
 * Opens dialogs in a fully rendered world and compares a few pixels of the captured frame with
 * loose colour bounds. A test asks the controller for one dialog, settleAndShoot steps the world
 * and saves a PNG, and the returned image is sampled at points taken from the dialog's own layout
 * rectangles. The X server is shared by the whole suite, while window, world, UI system and
 * renderer are built for each test and released in a fixed order.
 */
#include <filesystem>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "ads/ControladorIncentivado.h"
#include "platform/device/DeviceBridge.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/render/XvfbServer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "shell/dialogs/DialogController.h"
#include "shell/dialogs/DialogTemplates.h"

namespace hoyo::test {
namespace {

constexpr glm::vec4 kSky{0.45f, 0.70f, 0.92f, 1.0f};

// Plain mean of the three colour channels, alpha left out. kSky gives (0.45 + 0.70 + 0.92) / 3 =
// 0.69, the value expectFrame scales for its shade check.
float brightness(const glm::vec4& c) { return (c.r + c.g + c.b) / 3.0f; }
// Zero for a pure grey, whose channels are equal. kSky gives 0.92 - 0.45 = 0.47.
float saturation(const glm::vec4& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

// Each dialog drawn by the real renderer under a private Xvfb over a plain sky, saved as
// build/screenshots/DialogScreenshot/<test>.png for a person to look at.
class DialogScreenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (XvfbServer::available()) xvfb = std::make_unique<XvfbServer>(1280, 720);
    }
    static void TearDownTestSuite() { xvfb.reset(); }

    void SetUp() override {
        // A skip returns from SetUp here, but TearDown still runs, which is why it tests its
        // pointers for null.
        if (!XvfbServer::available()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
        ASSERT_TRUE(xvfb && xvfb->running()) << (xvfb ? xvfb->error() : "");
        Window::Settings settings;
        settings.vsync = false;
        window = std::make_unique<Window>(settings);
        world = std::make_unique<World>(WallClock::Mode::Manual);
        // The world gets plain pointers to these services. The fixture keeps ownership, so they
        // have to stay alive for as long as the world may use them.
        world->setService<Screen>(&window->screen());
        world->setService<Canvas2D>(&canvas);
        world->setService<Input>(&input);
        ui = std::make_unique<ui::UiSystem>(*world);
        world->setService<ui::UiSystem>(ui.get());
        renderer = std::make_unique<Renderer>();
        world->addSystem(*ui);
        world->addSystem(*renderer);
        GameObject& camera = world->createObject("Camera");
        camera.transform().setPosition({0, 0, -5});
        camera.transform().lookAt({0, 0, 0});
        camera.addComponent<Camera>().backgroundColor = kSky;
        // Not owned: the component lives in the world, so the pointer is valid only until TearDown
        // resets the world.
        controller = buildDialogController(*world).getComponent<DialogController>();
    }
    void TearDown() override {
        // Both systems were added by reference, so they are taken out of the world before they are
        // destroyed. The window goes last, after the renderer and the world that was given its
        // screen.
        if (world && renderer) world->removeSystem(*renderer);
        if (world && ui) world->removeSystem(*ui);
        renderer.reset();
        world.reset();
        ui.reset();
        window.reset();
    }

    // Lets the opening play out, then saves and returns the last frame.
    Image settleAndShoot() {
        // Thirty steps of 1/60 s are half a second of world time, however long the machine takes
        // to draw them.
        for (int i = 0; i < 30; ++i) {
            window->pollEvents();
            world->frame(1.0 / 60.0);
            window->swap();
        }
        // One more frame, swapped only after capture and save, so the returned image and the PNG
        // both come from the frame just drawn.
        window->pollEvents();
        world->frame(1.0 / 60.0);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::filesystem::path file = std::filesystem::path(HOYO_BINARY_DIR) / "screenshots" / info->test_suite_name();
        std::filesystem::create_directories(file);
        file /= std::string(info->name()) + ".png";
        Image shot = renderer->capture();
        // An EXPECT, because ASSERT cannot be used in a function that returns a value. If saving
        // fails, the pixel checks still run.
        EXPECT_TRUE(renderer->saveScreenshot(file)) << file;
        window->swap();
        return shot;
    }
    static glm::vec4 pixel(const Image& image, glm::vec2 p) {
        // Layout points count y upwards from the bottom and image rows run from the top. In an
        // image 720 high, y = 10 reads row 720 - 1 - 10 = 709. The point has to lie inside the
        // image.
        int x = static_cast<int>(p.x), y = image.height - 1 - static_cast<int>(p.y);
        const std::uint8_t* px = &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                              static_cast<std::size_t>(x)) * 4];
        return glm::vec4(px[0], px[1], px[2], px[3]) / 255.0f;
    }
    glm::vec2 centreOf(const std::string& name) const {
        // Needs an open dialog that holds an object of this name with a RectTransform.
        GameObject* found = findIn(controller->current->gameObject(), name);
        return found->getComponent<ui::RectTransform>()->screenRect().center();
    }
    // Depth first, an object before its children, so the first match in that order wins.
    static GameObject* findIn(GameObject& object, const std::string& name) {
        if (object.name() == name) return &object;
        for (GameObject* child : object.children())
            if (GameObject* found = findIn(*child, name)) return found;
        return nullptr;
    }
    // The shade darkens the game, the panel is opaque and dark, the header blue.
    void expectFrame(const Image& shot) {
        glm::vec4 corner = pixel(shot, {10, 10});
        // With kSky at 0.69 the limit is about 0.41. Blue above red shows that the sky's tint
        // still comes through the shade.
        EXPECT_LT(brightness(corner), brightness(kSky) * 0.6f);
        EXPECT_GT(corner.b, corner.r);
        glm::vec4 body = pixel(shot, {640 - 370, 360});
        EXPECT_LT(brightness(body), 0.3f);
        glm::vec4 header = pixel(shot, centreOf("Header") + glm::vec2(-360, 0));
        EXPECT_GT(header.b, header.r + 0.4f);
    }
    // Counts pixels above 0.85 in a box reaching half to each side of the centre. A half of {300,
    // 20} covers 600 x 40 = 24000 pixels, and the panel, which is below 0.3, adds none, so the
    // count stands for drawn text.
    static int brightPixels(const Image& shot, glm::vec2 centre, glm::vec2 half) {
        int n = 0;
        for (float y = centre.y - half.y; y < centre.y + half.y; ++y)
            for (float x = centre.x - half.x; x < centre.x + half.x; ++x) n += brightness(pixel(shot, {x, y})) > 0.85f;
        return n;
    }

    static std::unique_ptr<XvfbServer> xvfb;
    std::unique_ptr<Window> window;
    Canvas2D canvas;
    Input input;
    std::unique_ptr<World> world;
    std::unique_ptr<ui::UiSystem> ui;
    std::unique_ptr<Renderer> renderer;
    DialogController* controller = nullptr;
};

std::unique_ptr<XvfbServer> DialogScreenshot::xvfb;

TEST_F(DialogScreenshot, YesNo) {
    controller->ShowYesNoDialog("QUIT LEVEL?", "Your shots on this hole will be lost.", nullptr, nullptr,
                                DialogShow::REPLACE_CURRENT);
    Image shot = settleAndShoot();
    expectFrame(shot);
    // Sampled 100 to the left of the centre to read the button's face and not the label in its
    // middle.
    glm::vec4 yes = pixel(shot, centreOf("YesButton") + glm::vec2(-100, 0));
    glm::vec4 no = pixel(shot, centreOf("NoButton") + glm::vec2(-100, 0));
    EXPECT_GT(yes.g, yes.r + 0.3f);
    EXPECT_GT(no.r, no.g + 0.4f);
    EXPECT_GT(brightPixels(shot, centreOf("Message"), {300, 20}), 300) << "the body text is not drawn";
}

TEST_F(DialogScreenshot, YesNoShop) {
    controller->ShowYesNoShopDialog("OUT OF COINS", "Get more coins in the shop or watch a video.", "VIDEO", "LATER",
                                    nullptr, nullptr, nullptr, DialogShow::REPLACE_CURRENT);
    Image shot = settleAndShoot();
    expectFrame(shot);
    glm::vec4 shop = pixel(shot, centreOf("ShopButton") + glm::vec2(-100, 0));
    EXPECT_GT(shop.r, shop.b + 0.5f);
}

TEST_F(DialogScreenshot, Ok) {
    controller->ShowOkDialog("Link Copied", "Link copied to clipboard.", nullptr, DialogShow::REPLACE_CURRENT);
    Image shot = settleAndShoot();
    expectFrame(shot);
    EXPECT_GT(brightPixels(shot, centreOf("Title"), {200, 25}), 300) << "the title is not drawn";
    EXPECT_GT(brightPixels(shot, centreOf("OkButton"), {40, 20}), 100) << "the OK label is not drawn";
}

TEST_F(DialogScreenshot, IncenWithAReadyVideo) {
    // One loaded video makes the yes button usable, hence the green expected below; the next test
    // has none and expects grey.
    world->createObject("Tracker").addComponent<ControladorIncentivado>().incentivados_cargados = 1;
    controller->ShowIncenDialog("WATCH A VIDEO", "Watch a video to get 3 more shoots.", nullptr, nullptr,
                                DialogShow::REPLACE_CURRENT);
    Image shot = settleAndShoot();
    expectFrame(shot);
    glm::vec4 yes = pixel(shot, centreOf("YesButton") + glm::vec2(-100, 0));
    EXPECT_GT(yes.g, yes.r + 0.3f);
}

TEST_F(DialogScreenshot, IncenWithoutVideoOnASpanishDevice) {
    DeviceBridge spanish({{}, "es_ES", ""}, [](const std::string&) { return std::optional<std::string>(); });
    world->setService<DeviceBridge>(&spanish);
    controller->ShowIncenDialog("MIRA UN VIDEO", "Mira un video para conseguir 3 tiros más.", nullptr, nullptr,
                                DialogShow::REPLACE_CURRENT);
    Image shot = settleAndShoot();
    expectFrame(shot);
    glm::vec4 yes = pixel(shot, centreOf("YesButton") + glm::vec2(-100, 0));
    glm::vec4 no = pixel(shot, centreOf("NoButton") + glm::vec2(-100, 0));
    // A usable yes button has green at least 0.3 above red, so its saturation would exceed 0.3 and
    // fail this bound.
    EXPECT_LT(saturation(yes), 0.15f) << "a yes button that takes no clicks should look greyed out";
    EXPECT_GT(no.r, no.g + 0.4f);
    // The bridge is a local of this test, while the world lives until TearDown, so the service is
    // withdrawn before the bridge goes out of scope.
    world->setService<DeviceBridge>(nullptr);
}

}  // namespace
}  // namespace hoyo::test

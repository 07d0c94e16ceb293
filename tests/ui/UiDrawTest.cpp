/*
 * Builds small canvases, runs a frame and inspects the quads that reach the 2D canvas: their
 * order, colour, size and texture coordinates. Nine-slice cutting is also called directly, with a
 * rectangle and borders given by hand, before images are checked with rounded corners and bordered
 * pictures. The last tests write picture files into a temporary folder of their own and load them.
 * The quad list holds one frame's drawing, so it is read after the frame that made it.
 */
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <string>

#include <stb/stb_image_write.h>
#include <unistd.h>

#include "platform/engine/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/NineSlice.h"
#include "UiFixture.h"

namespace hoyo::ui::test {
namespace {

// The red value serves as a tag that tells one panel's quad from another's.
glm::vec4 marker(float r) { return {r, 0.0f, 0.0f, 1.0f}; }

TEST_F(UiFixture, DrawsCanvasesBySortOrderAndChildrenAfterTheirParents) {
    GameObject& top = makeCanvas("Top", 5);
    GameObject& bottom = makeCanvas("Bottom", 0);
    makePanel("top", top, {0, 0}, {10, 10}, marker(0.5f));
    GameObject& parent = makePanel("parent", bottom, {0, 0}, {10, 10}, marker(0.1f));
    makePanel("child", parent, {0, 0}, {5, 5}, marker(0.2f));
    makePanel("sibling", bottom, {0, 0}, {10, 10}, marker(0.3f));
    GameObject& hidden = makePanel("hidden", bottom, {0, 0}, {10, 10}, marker(0.9f));
    hidden.setActive(false);
    frame();
    std::vector<float> order;
    for (const Quad2D& q : canvas2d.quads()) order.push_back(q.color.r);
    // The canvas with order 0 comes before the one with 5 although it was created later; 0.9 is
    // absent because its panel is inactive.
    EXPECT_EQ(order, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.5f}));
}

TEST_F(UiFixture, CanvasGroupAlphasMultiplyDownTheTree) {
    GameObject& canvas = makeCanvas();
    GameObject& outer = makePanel("outer", canvas, {0, 0}, {100, 100}, {1, 1, 1, 0.8f});
    outer.addComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& inner = makePanel("inner", outer, {0, 0}, {50, 50});
    inner.addComponent<CanvasGroup>().alpha = 0.5f;
    frame();
    ASSERT_EQ(canvas2d.quads().size(), 2u);
    // Outer: 0.8 x 0.5 = 0.4. Inner: 1 x 0.5 x 0.5 = 0.25, so the groups' alphas pass down but the
    // outer image's own 0.8 does not.
    EXPECT_FLOAT_EQ(canvas2d.quads()[0].color.a, 0.4f);
    EXPECT_FLOAT_EQ(canvas2d.quads()[1].color.a, 0.25f);
}

TEST_F(UiFixture, ALabelIsDrawnOverTheCanvasesForOneFrame) {
    GameObject& canvas = makeCanvas("Canvas", 100);
    makePanel("panel", canvas, {0, 0}, {1280, 720});
    ui.label("FPS 60", {10, 710}, 16, {1, 1, 0, 1});
    frame();
    const auto& quads = canvas2d.quads();
    ASSERT_EQ(quads.size(), 1u + 5u);  // the panel, then "FPS60" without the space
    for (std::size_t i = 1; i < quads.size(); ++i) {
        EXPECT_NE(quads[i].texture, 0);
        EXPECT_EQ(quads[i].color, glm::vec4(1, 1, 0, 1));
        EXPECT_GE(quads[i].min.x, 10.0f);
        EXPECT_LE(quads[i].max.y, 710.0f);
        EXPECT_GT(quads[i].min.y, 710.0f - 20.0f);
    }
    // A label has to be asked for again for the next frame, so only the panel is left.
    frame();
    EXPECT_EQ(canvas2d.quads().size(), 1u);
}

TEST_F(UiFixture, WithoutA2DCanvasNothingIsDrawnAndNothingFails) {
    makePanel("panel", makeCanvas(), {0, 0}, {10, 10});
    // With the service removed a frame must still run through; the fixture's own canvas2d then
    // stays empty.
    world.setService<Canvas2D>(nullptr);
    ui.label("x", {0, 10}, 10, glm::vec4(1));
    frame();
    EXPECT_TRUE(canvas2d.quads().empty());
}

TEST(NineSlice, CornersKeepTheirSizeAndTheCellsTileTheRectangle) {
    Canvas2D canvas;
    Quad2D whole;
    whole.texture = 7;
    NineSlice::emit(canvas, {{0, 0}, {100, 60}}, glm::vec4(10), glm::vec4(0.25f), whole);
    const auto& q = canvas.quads();
    ASSERT_EQ(q.size(), 9u);
    float area = 0;
    for (const Quad2D& cell : q) area += (cell.max.x - cell.min.x) * (cell.max.y - cell.min.y);
    // The cells' areas add up to the whole, 6000, which a gap or an overlap would change.
    EXPECT_FLOAT_EQ(area, 100.0f * 60.0f);
    // Bottom-left and top-right corners, with the matching texture corners (v up).
    EXPECT_EQ(q[0].min, glm::vec2(0, 0));
    EXPECT_EQ(q[0].max, glm::vec2(10, 10));
    EXPECT_EQ(q[0].uvMin, glm::vec2(0, 0));
    EXPECT_EQ(q[0].uvMax, glm::vec2(0.25f, 0.25f));
    // Cells are emitted row by row from the bottom-left, so the ninth is the top-right corner.
    EXPECT_EQ(q[8].min, glm::vec2(90, 50));
    EXPECT_EQ(q[8].max, glm::vec2(100, 60));
    EXPECT_EQ(q[8].uvMin, glm::vec2(0.75f, 0.75f));
    EXPECT_EQ(q[8].uvMax, glm::vec2(1, 1));
    for (const Quad2D& cell : q) EXPECT_EQ(cell.texture, 7);
}

TEST(NineSlice, BordersWiderThanTheRectangleShrinkInProportion) {
    Canvas2D canvas;
    NineSlice::emit(canvas, {{0, 0}, {100, 10}}, glm::vec4(10), glm::vec4(0.5f), Quad2D{});
    const auto& q = canvas.quads();
    ASSERT_EQ(q.size(), 6u);  // no middle row; only the heights shrink
    // Two borders of 10 do not fit in a height of 10, so they are scaled by 10 / 20 to 5 each.
    EXPECT_EQ(q[0].max, glm::vec2(10, 5));
    EXPECT_EQ(q[5].min, glm::vec2(90, 5));
}

TEST_F(UiFixture, RoundedCornersUseTheDiscTextureAtTheCanvasScale) {
    screen.width = 2560;
    screen.height = 1440;
    GameObject& panel = makePanel("panel", makeCanvas(), {0, 0}, {100, 50});
    panel.getComponent<Image>()->cornerRadius = 10;
    frame();
    const auto& q = canvas2d.quads();
    ASSERT_EQ(q.size(), 9u);
    // The scale is 2 in this window, so a radius of 10 units is 20 px.
    EXPECT_EQ(q[0].max - q[0].min, glm::vec2(20, 20));
    const hoyo::Image* disc = canvas2d.textures().get(q[0].texture);
    ASSERT_NE(disc, nullptr);
    // Opaque in the middle, clear in the corner.
    auto alphaAt = [&](int x, int y) { return disc->pixels[(static_cast<std::size_t>(y) * disc->width + x) * 4 + 3]; };
    EXPECT_EQ(alphaAt(disc->width / 2, disc->height / 2), 255);
    EXPECT_EQ(alphaAt(0, 0), 0);

    // A radius beyond half the height makes a pill with round ends, not ellipses.
    panel.getComponent<Image>()->cornerRadius = 40;
    frame();
    // 40 units are 80 px, but half the height is 50 px, so the radius stops at 50 in both
    // directions and the middle row disappears.
    ASSERT_EQ(q.size(), 6u);
    EXPECT_EQ(q[0].max - q[0].min, glm::vec2(50, 50));
}

class ImageFiles : public UiFixture {
protected:
    ImageFiles() {
        // mkdtemp() writes the generated name over the X's, so this must be a writable array.
        char pattern[] = "/tmp/hoyo-ui-XXXXXX";
        dir = mkdtemp(pattern);
    }
    ~ImageFiles() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(ImageFiles, LoadsAPictureOnceAndSlicesIt) {
    // 30x30: red top half, blue bottom half.
    std::vector<unsigned char> rgba(30 * 30 * 4, 255);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            unsigned char* p = &rgba[static_cast<std::size_t>(y * 30 + x) * 4];
            p[0] = y < 15 ? 255 : 0, p[1] = 0, p[2] = y < 15 ? 0 : 255;
        }
    std::filesystem::path file = dir / "panel.png";
    ASSERT_NE(stbi_write_png(file.c_str(), 30, 30, 4, rgba.data(), 30 * 4), 0);

    Image& a = *makePanel("a", makeCanvas(), {0, 0}, {100, 60}).getComponent<Image>();
    ASSERT_TRUE(a.loadTexture(file));
    const hoyo::Image* picture = canvas2d.textures().get(a.texture);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 30);
    EXPECT_EQ(picture->pixels[0], 255);                   // top row red
    EXPECT_EQ(picture->pixels[(29 * 30) * 4 + 2], 255);  // bottom row blue

    // This object is on no canvas, so it adds no quads to the nine counted below.
    Image& b = world.createObject("b").addComponent<Image>();
    ASSERT_TRUE(b.loadTexture(file));
    // The same id shows that the two images share one texture.
    EXPECT_EQ(b.texture, a.texture);

    a.sliceBorder = glm::vec4(10);
    frame();
    ASSERT_EQ(canvas2d.quads().size(), 9u);
    EXPECT_NEAR(canvas2d.quads()[0].uvMax.x, 1.0f / 3.0f, 1e-6f);
}

TEST_F(ImageFiles, AMissingOrBrokenFileIsReportedAndLeavesTheImagePlain) {
    std::filesystem::path broken = dir / "broken.png";
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the load.
    std::ofstream(broken) << "not a picture";
    for (const auto& file : {dir / "missing.png", broken}) {
        // A fresh capture per file, so a message about the first cannot pass for the second.
        LogCapture log;
        Image& image = world.createObject("i").addComponent<Image>();
        EXPECT_FALSE(image.loadTexture(file));
        EXPECT_EQ(image.texture, 0);
        EXPECT_TRUE(log.contains(file.string())) << file;
    }
}

}  // namespace
}  // namespace hoyo::ui::test

/*
 * Checks the game's generated pictures by sampling the won star at chosen points and by asking for
 * the pictures twice. GameArt::of finds the canvas through the world's services, so a test sets
 * the service before the call and then reads pixels back from that canvas's texture store by
 * handle.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "platform/render/Canvas2D.h"
#include "scenes/GameArt.h"

namespace hoyo::test {
namespace {

// The star pictures' pixel at a point of the star's own unit box (outer tips at radius 1,
// inner corners at 0.45, the core at 0.85 of that), as the picture maps it.
const std::uint8_t* starPixel(const Image& img, float x, float y) {
    int px = static_cast<int>((x / 2.1f + 0.5f) * static_cast<float>(img.width));
    int py = static_cast<int>((0.5f - (y - 0.05f) / 2.1f) * static_cast<float>(img.height));
    return &img.pixels[static_cast<std::size_t>((py * img.width + px) * 4)];
}

struct StarPoint {
    std::string what;
    float x, y;
    int alpha;  // 255 covered, 0 clear
    bool rim;   // the rim's colour rather than the fill's
};

TEST(GameArt, StarCoverageFillAndRim) {
    World world;
    Canvas2D canvas;
    world.setService<Canvas2D>(&canvas);
    GameArt art = GameArt::of(world);
    const Image* won = canvas.textures().get(art.starWon);
    ASSERT_NE(won, nullptr);
    // The size checks are fatal because starPixel indexes the bytes directly.
    ASSERT_EQ(won->width, 128);
    ASSERT_EQ(won->height, 128);
    ASSERT_EQ(won->pixels.size(), 128u * 128u * 4u);

    // The points sit well inside their areas, away from blended edges. The top tip's 0.93 lies
    // between the core's tip at 0.85 and the outer one at 1, so it must show the rim.
    const StarPoint points[] = {
        {"centre (inside by the even-odd rule)", 0.0f, 0.0f, 255, false},
        {"top arm", 0.0f, 0.6f, 255, false},
        {"lower left arm", -0.35f, -0.48f, 255, false},
        {"top tip, beyond the core", 0.0f, 0.93f, 255, true},
        {"between the top and right arms", 0.41f, 0.57f, 0, false},
        {"between the lower arms", 0.0f, -0.7f, 0, false},
        {"box corner", -0.95f, -0.95f, 0, false},
    };
    // Each channel is multiplied by 255 and cut down, not rounded: 0.50 gives 127.5 and so 127.
    const std::uint8_t rim[3] = {204, 127, 12};  // (0.80, 0.50, 0.05) of starWon
    for (const auto& p : points) {
        SCOPED_TRACE(p.what);
        const std::uint8_t* px = starPixel(*won, p.x, p.y);
        EXPECT_EQ(px[3], p.alpha);
        // A clear pixel's colour can't be seen, so it isn't compared.
        if (p.alpha == 0) continue;
        bool isRim = px[0] == rim[0] && px[1] == rim[1] && px[2] == rim[2];
        EXPECT_EQ(isRim, p.rim);
    }
}

TEST(GameArt, PicturesAreMadeOncePerStoreAndNullWithoutCanvas) {
    World bare;
    GameArt none = GameArt::of(bare);
    EXPECT_EQ(none.starWon, 0);
    EXPECT_EQ(none.starLocked, 0);
    EXPECT_EQ(none.flagEnglish, 0);

    World world;
    Canvas2D canvas;
    world.setService<Canvas2D>(&canvas);
    GameArt first = GameArt::of(world);
    GameArt again = GameArt::of(world);
    EXPECT_NE(first.starWon, 0);
    EXPECT_NE(first.starWon, first.starLocked);
    EXPECT_EQ(again.starWon, first.starWon);
    EXPECT_EQ(again.starLocked, first.starLocked);
    EXPECT_EQ(again.pinFlag, first.pinFlag);
    // Equal handles alone would not show a picture being uploaded again under the same handle; a
    // version still at 1 does.
    EXPECT_EQ(canvas.textures().version(first.starWon), 1u);
}

}  // namespace
}  // namespace hoyo::test

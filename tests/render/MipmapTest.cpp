#include "ScreenshotFixture.h"
#include "platform/render/Meshes.h"

namespace hoyo::test {
namespace {

// A black and white checker of single texels, seen from far enough that each pixel covers
// several texels: with a whole mipmap chain it reads as the grey of their mean, while a
// missing or wrong level shows black, white or the checker's aliasing.
using Mipmap = ScreenshotTest;

std::shared_ptr<const Image> checker(int size) {
    auto image = std::make_shared<Image>();
    image->width = image->height = size;
    image->pixels.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::uint8_t v = (x + y) % 2 ? 255 : 0;
            std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
            image->pixels[i] = image->pixels[i + 1] = image->pixels[i + 2] = v;
            image->pixels[i + 3] = 255;
        }
    return image;
}

TEST_F(Mipmap, AFarCheckerReadsAsTheGreyOfItsTexels) {
    for (int size : {256, 255}) {  // an odd size halves to uneven levels
        SCOPED_TRACE(size);
        restart();
        Camera& camera = addCamera({0, 40, -1}, {0, 0, 0}, glm::vec4(0, 0, 1, 1));
        Material flat;
        flat.lit = false;
        flat.texture = checker(size);
        addMesh("Checker", Meshes::plane(4, 4), flat, {0, 0, 0});
        Image frame = drawFrame();
        glm::vec2 centre = onScreen(camera, {0, 0, 0});
        for (glm::vec2 offset : {glm::vec2(0, 0), glm::vec2(8, 5), glm::vec2(-6, -7)}) {
            glm::vec4 seen = pixel(frame, centre + offset);
            EXPECT_NEAR(seen.r, 0.5f, 0.08f) << "at " << offset.x << "," << offset.y;
            EXPECT_NEAR(seen.g, seen.r, 0.01f);
        }
    }
}

}  // namespace
}  // namespace hoyo::test

/*
 * Saves, loads and refuses PNG files, both directly through ImageFile and as a material's texture.
 * The fixture gives each test a small picture and a temporary folder that its destructor removes.
 * Failures must return false or an empty result together with a message, in the error string or in
 * the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/engine/Log.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Material.h"

namespace hoyo {
namespace {

class ImageFiles : public ::testing::Test {
protected:
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    ImageFiles() : dir(std::filesystem::temp_directory_path() / ("hoyo-images-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir);
    }
    ~ImageFiles() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    // Three columns, two rows, every pixel different, one half transparent.
    Image picture{3, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 128, 40, 50, 60, 255, 70, 80, 90, 0}};
};

TEST_F(ImageFiles, PngRoundTripKeepsEveryPixelInRowOrder) {
    std::string error;
    ASSERT_TRUE(ImageFile::savePng(dir / "p.png", picture, error)) << error;
    std::optional<Image> back = ImageFile::load(dir / "p.png", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    // This includes the last pixel, whose alpha is 0: its colour 70, 80, 90 must survive although
    // it is invisible.
    EXPECT_EQ(back->pixels, picture.pixels);
}

TEST_F(ImageFiles, FailuresSayWhy) {
    std::string error;
    // 4 by 4 pixels of four bytes need 64 bytes, but only 10 are given.
    Image short_{4, 4, std::vector<std::uint8_t>(10, 0)};
    EXPECT_FALSE(ImageFile::savePng(dir / "short.png", short_, error));
    EXPECT_NE(error.find("does not match"), std::string::npos) << error;

    error.clear();
    EXPECT_FALSE(ImageFile::savePng(dir / "no-such-folder" / "p.png", picture, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;

    // The temporary stream closes at the end of this statement, so the text is on disk before load
    // reads it.
    std::ofstream(dir / "text.png") << "not a picture";
    for (const char* name : {"text.png", "missing.png"}) {
        // Cleared so that the message of the previous file cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(ImageFile::load(dir / name, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

TEST_F(ImageFiles, MaterialTextureFromFileOrAnErrorLine) {
    std::string error;
    ASSERT_TRUE(ImageFile::savePng(dir / "grass.png", picture, error)) << error;
    Material material;
    ASSERT_TRUE(material.loadTexture(dir / "grass.png"));
    ASSERT_TRUE(material.texture);
    EXPECT_EQ(material.texture->pixels, picture.pixels);

    LogCapture log;
    EXPECT_FALSE(material.loadTexture(dir / "missing.png"));
    EXPECT_FALSE(material.texture) << "a failed load leaves the material plain, not with the old picture";
    EXPECT_TRUE(log.contains("Material: cannot load the texture " + (dir / "missing.png").string()));
}

}  // namespace
}  // namespace hoyo

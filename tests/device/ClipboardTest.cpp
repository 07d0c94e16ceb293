/*
 * Checks that clipboard text can be read back with SDL's video subsystem down, and that with it up
 * the text passes between two separate objects through SDL.
 */
#include <SDL.h>

#include <gtest/gtest.h>

#include "platform/device/Clipboard.h"

namespace hoyo::test {
namespace {

const std::string kLink = "https://play.google.com/store/apps/details?id=com.hoyo.game&x=ñ";

TEST(Clipboard, WithoutVideoTheTextStaysInTheProcess) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    Clipboard clipboard;
    EXPECT_EQ(clipboard.text(), "");
    EXPECT_TRUE(clipboard.setText(kLink));
    EXPECT_EQ(clipboard.text(), kLink);
}

TEST(Clipboard, WithVideoUpTheTextGoesThroughSdl) {
    // The dummy driver needs no display, and the hint must be set before the initialisation that
    // reads it.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Clipboard writer;
    Clipboard reader;
    EXPECT_TRUE(writer.setText(kLink));
    EXPECT_EQ(reader.text(), kLink) << "a second clipboard object reads what SDL holds";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace hoyo::test

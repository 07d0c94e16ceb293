#pragma once

namespace hoyo {

class World;

// Pictures drawn by code for the 2D layer (no image files of unclear origin ship with the
// game), registered once per world in its canvas's texture store.
struct GameArt {
    int starWon = 0;
    int starLocked = 0;
    int lockIcon = 0;
    int pinFlag = 0;      // a golf pin with its flag, on a clear background
    int flagSpanish = 0;  // language pictures of the settings panel
    int flagEnglish = 0;

    // Null-safe: without a 2D canvas every id is 0 (plain rectangles).
    static GameArt of(World& world);
};

}  // namespace hoyo

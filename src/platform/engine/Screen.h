#pragma once

namespace hoyo {

// The drawable size in pixels: the window's, or 1280x720 in headless runs.
struct Screen {
    int width = 1280;
    int height = 720;
};

}  // namespace hoyo

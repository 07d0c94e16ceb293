#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/Canvas2D.h"
#include "platform/ui/Graphic.h"

namespace hoyo::ui {

// A coloured rectangle, optionally textured from the canvas's texture store.
// Plain rectangles may have rounded corners; a textured one may be drawn as a 9-slice
// so that a small panel picture stretches without distorting its frame.
class Image : public Graphic {
public:
    int texture = 0;  // 0: plain colour
    // The part of the texture shown, in fractions with v up as on the screen ((0, 0) is the
    // picture's bottom-left corner), as the 2D canvas takes them.
    glm::vec2 uvMin{0.0f, 0.0f};
    glm::vec2 uvMax{1.0f, 1.0f};
    // Corner radius of an untextured image, in reference units.
    float cornerRadius = 0.0f;
    // 9-slice border of a textured image in texels (left, bottom, right, top); one texel
    // is drawn as one reference unit. All zero: the texture is simply stretched.
    glm::vec4 sliceBorder{0.0f};

    // Loads a PNG/JPEG file (through the UI system's cache) and uses it as the texture.
    // False, with an error line, when the file cannot be read.
    bool loadTexture(const std::filesystem::path& file);

    void draw(const UiDrawContext& context) override;

    // Decodes a picture file to RGBA8; empty with `error` filled when it cannot.
    static std::optional<hoyo::Image> readPicture(const std::filesystem::path& file, std::string& error);

private:
    void drawRounded(const UiDrawContext& context, const Rect& screen, const Quad2D& quad) const;
    void drawSliced(const UiDrawContext& context, const Rect& screen, const Quad2D& quad) const;
};

}  // namespace hoyo::ui

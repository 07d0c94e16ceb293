/*
 * Decodes pictures and draws an image element as one quad or as a 9-slice. draw() maps the
 * rectangle to the screen and prepares a quad with colour and texture; the rounded and sliced
 * variants start from that quad and replace only what differs. Rounding applies to untextured
 * images and slicing to textured ones, so the two never combine.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include <stb/stb_image.h>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/ui/NineSlice.h"
#include "platform/ui/UiSystem.h"

namespace hoyo::ui {

std::optional<hoyo::Image> Image::readPicture(const std::filesystem::path& file, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The last argument forces four channels whatever the file holds, which the size computed for
    // the copy below depends on.
    unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        error = reason ? reason : "unknown error";
        return std::nullopt;
    }
    hoyo::Image picture;
    picture.width = w;
    picture.height = h;
    picture.pixels.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return picture;
}

bool Image::loadTexture(const std::filesystem::path& file) {
    UiSystem* ui = world().service<UiSystem>();
    Canvas2D* canvas = world().service<Canvas2D>();
    if (!ui || !canvas) {
        Log::error(str("image ", file.string(), " cannot be loaded: the UI system or the 2D canvas is not set up"));
        return false;
    }
    // An id of 0 means failure, and the previous texture then stays in use.
    int id = ui->loadTexture(file, canvas->textures());
    if (id == 0) return false;
    texture = id;
    return true;
}

void Image::draw(const UiDrawContext& context) {
    Rect screen = context.mapping.apply(context.rect);
    if (screen.width() <= 0.0f || screen.height() <= 0.0f) return;
    Quad2D quad;
    quad.min = screen.min;
    quad.max = screen.max;
    quad.color = drawColor(context.alpha);
    quad.texture = texture;
    quad.uvMin = uvMin;
    quad.uvMax = uvMax;
    if (quad.color.a <= 0.0f) return;
    if (texture == 0 && cornerRadius > 0.0f) return drawRounded(context, screen, quad);
    if (texture != 0 && sliceBorder != glm::vec4(0.0f)) return drawSliced(context, screen, quad);
    context.canvas.add(quad);
}

void Image::drawRounded(const UiDrawContext& context, const Rect& screen, const Quad2D& quad) const {
    Quad2D disc = quad;
    disc.texture = context.ui.cornerTexture(context.canvas.textures());
    disc.uvMin = {0.0f, 0.0f};
    disc.uvMax = {1.0f, 1.0f};
    // One radius for both axes, at most half the shorter side, keeps the corners circular.
    glm::vec2 scale = context.unitScale * context.mapping.scale;
    // The screen's half sides are turned back into reference units for the comparison. A 100x60
    // pixel rectangle at scale 2 limits a radius of 40 to min(40, 25, 15) = 15 units, or 30
    // pixels.
    float r = std::min({cornerRadius, screen.width() * 0.5f / scale.x, screen.height() * 0.5f / scale.y});
    glm::vec2 radius = r * scale;
    // Borders of one half cut the corner texture into quarters, one per corner, while the edges
    // and the centre stretch its middle line.
    NineSlice::emit(context.canvas, screen, {radius.x, radius.y, radius.x, radius.y}, glm::vec4(0.5f), disc);
}

void Image::drawSliced(const UiDrawContext& context, const Rect& screen, const Quad2D& quad) const {
    const hoyo::Image* picture = context.canvas.textures().get(texture);
    // Without the picture's size the border cannot be turned into fractions, so the texture is
    // drawn stretched.
    if (!picture || picture->width <= 0 || picture->height <= 0) return context.canvas.add(quad);
    glm::vec2 texels(static_cast<float>(picture->width), static_cast<float>(picture->height));
    // The same border is needed twice: 16 texels of a 64 texel picture are 0.25 in texture space,
    // and at scale 2 they cover 32 pixels on the screen.
    glm::vec4 uvBorder{sliceBorder.x / texels.x, sliceBorder.y / texels.y, sliceBorder.z / texels.x,
                       sliceBorder.w / texels.y};
    glm::vec2 s = context.unitScale * context.mapping.scale;
    glm::vec4 screenBorder{sliceBorder.x * s.x, sliceBorder.y * s.y, sliceBorder.z * s.x, sliceBorder.w * s.y};
    NineSlice::emit(context.canvas, screen, screenBorder, uvBorder, quad);
}

}  // namespace hoyo::ui

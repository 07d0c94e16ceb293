#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/System.h"
#include "platform/ui/Font.h"
#include "platform/ui/Rect.h"
#include "platform/ui/ScreenMapping.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

namespace hoyo {
class Canvas2D;
class GameObject;
class World;
}  // namespace hoyo

namespace hoyo::ui {

class Button;
class Canvas;

// Draws every active canvas into the frame's 2D canvas and answers which UI element lies
// under a screen point. Canvases go in increasing sort order; inside one, an object's
// graphics come before its children and later siblings after earlier ones, so whatever is
// drawn later is on top, for drawing and for hit tests alike.
class UiSystem : public System {
public:
    struct FontFiles {
        std::filesystem::path regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        std::filesystem::path bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    };

    explicit UiSystem(World& world);
    UiSystem(World& world, FontFiles fonts);
    ~UiSystem() override;

    void draw(World& world) override;

    // The topmost active raycast target under the point (screen pixels, origin bottom
    // left), or null. Elements under a canvas group that does not block raycasts are skipped.
    GameObject* hitTest(glm::vec2 screenPoint);
    // The enabled button on the topmost hit or on one of its parents; null when the
    // topmost hit belongs to no button.
    Button* buttonAt(glm::vec2 screenPoint);

    // A text drawn over every canvas in this frame only; `position` is its top-left corner
    // in screen pixels and `size` its em size in pixels. Call it before the draw phase.
    void label(const std::string& text, glm::vec2 position, float size, glm::vec4 colour);

    // Null, with one error line, when the font file cannot be loaded.
    Font* font(FontStyle style);
    // A white disc with soft edges, drawn as a 9-slice for rounded corners.
    int cornerTexture(TextureStore& store);
    // A picture file as a texture, loaded once per path; 0 with an error line on failure.
    int loadTexture(const std::filesystem::path& file, TextureStore& store);
    // Adds the quads of laid-out glyphs.
    void emitGlyphs(Canvas2D& canvas, Font& font, const std::vector<TextLayout::PlacedGlyph>& glyphs,
                    const ScreenMapping& mapping, glm::vec4 colour);

    // Canvases in drawing order.
    std::vector<Canvas*> canvases() const;

private:
    struct Node {
        Rect rect;
        ScreenMapping mapping;
        float alpha = 1.0f;
        bool raycasts = true;
        float unitScale = 1.0f;
    };
    struct Label {
        std::string text;
        glm::vec2 position;
        float size;
        glm::vec4 colour;
    };

    template <class Visit>
    void walk(Visit&& visit);
    template <class Visit>
    void walkObject(GameObject& object, const Node& parent, bool root, Visit& visit);
    void drawLabels(Canvas2D& canvas);

    World& world_;
    FontFiles fontFiles_;
    std::unique_ptr<Font> fonts_[2];
    bool fontFailed_[2] = {false, false};
    std::vector<Label> labels_;
    TextLayout labelLayout_;
    TextureStore* cornerStore_ = nullptr;
    int cornerTexture_ = 0;
    TextureStore* pictureStore_ = nullptr;
    std::map<std::filesystem::path, int> pictures_;
};

}  // namespace hoyo::ui

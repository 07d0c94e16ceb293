/*
 * Walks the canvases and their objects depth first and hands a visitor each object with the
 * rectangle, mapping, alpha and raycast flag gathered from above. Drawing and hit testing are both
 * visitors of this one walk, so they agree on what is on top. A draw then adds the queued labels
 * and syncs the font atlases last. Fonts, the disc and pictures are made on first use and kept,
 * the texture ids together with the store that issued them.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/Canvas2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace hoyo::ui {
namespace {

constexpr int kDiscSize = 64;

hoyo::Image makeDisc() {
    hoyo::Image disc;
    disc.width = disc.height = kDiscSize;
    disc.pixels.assign(static_cast<std::size_t>(kDiscSize) * kDiscSize * 4, 255);
    float r = kDiscSize * 0.5f;
    for (int y = 0; y < kDiscSize; ++y) {
        for (int x = 0; x < kDiscSize; ++x) {
            float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
            // Coverage falls from 1 to 0 over one pixel around the radius of 32: a distance of
            // 31.5 gives 255, 32 gives 128 and 32.5 gives 0. Only alpha is rewritten; the colour
            // stays white up to the edge.
            float coverage = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            disc.pixels[(static_cast<std::size_t>(y) * kDiscSize + x) * 4 + 3] = static_cast<std::uint8_t>(coverage * 255.0f + 0.5f);
        }
    }
    return disc;
}

bool hasCanvasAbove(const GameObject& object) {
    for (const GameObject* o = object.parent(); o; o = o->parent())
        if (o->getComponent<Canvas>()) return true;
    return false;
}

}  // namespace

UiSystem::UiSystem(World& world) : UiSystem(world, FontFiles{}) {}

UiSystem::UiSystem(World& world, FontFiles fonts) : world_(world), fontFiles_(std::move(fonts)) {}

UiSystem::~UiSystem() = default;

std::vector<Canvas*> UiSystem::canvases() const {
    std::vector<Canvas*> out;
    // A nested canvas is left to the walk of the outer one; listed here as well, its objects would
    // be visited twice.
    for (Canvas* c : world_.findObjectsOfType<Canvas>())
        if (c->enabled() && !c->destroyed() && !hasCanvasAbove(c->gameObject())) out.push_back(c);
    // A stable sort keeps canvases of equal order in the order they were found.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

template <class Visit>
void UiSystem::walk(Visit&& visit) {
    for (Canvas* canvas : canvases()) {
        Node root;
        root.rect = canvas->screenRect();
        root.unitScale = canvas->scaleFactor();
        walkObject(canvas->gameObject(), root, true, visit);
    }
}

template <class Visit>
void UiSystem::walkObject(GameObject& object, const Node& parent, bool root, Visit& visit) {
    // Returning here cuts off the whole subtree, not just this object.
    if (!object.activeSelf() || object.destroyed()) return;
    Node node = parent;
    // The canvas object itself covers the screen, so its own RectTransform is passed over, as in
    // screenRect.
    if (!root) {
        if (auto* rt = object.getComponent<RectTransform>()) {
            node.rect = rt->rectIn(parent.rect, parent.unitScale);
            node.mapping = rt->childMapping(parent.mapping, node.rect);
        }
    }
    if (auto* group = object.getComponent<CanvasGroup>(); group && group->enabled()) {
        // Nested groups multiply, so 0.5 inside 0.5 gives 0.25. Raycasts switched off by one group
        // cannot be switched on again further down.
        node.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        node.raycasts = node.raycasts && group->blocksRaycasts;
    }
    // Must come before the loop over the children, which computes their rectangles. The size is
    // turned back into reference units: 300 pixels at a scale of 1.5 are 200.
    if (auto* grid = object.getComponent<GridLayoutGroup>(); grid && grid->enabled())
        grid->applyLayout(node.rect.size() / node.unitScale);
    visit(object, node);
    // The size is read afresh at each step, and no iterator is held that a change to the child
    // list could invalidate.
    for (std::size_t i = 0; i < object.children().size(); ++i) walkObject(*object.children()[i], node, false, visit);
}

void UiSystem::draw(World& world) {
    Canvas2D* canvas = world.service<Canvas2D>();
    if (!canvas) {
        // Labels last one frame, so they are dropped even when there is nothing to draw on;
        // otherwise they would pile up.
        labels_.clear();
        return;
    }
    walk([&](GameObject& object, const Node& node) {
        for (Button* b : object.getComponents<Button>())
            if (b->enabled()) b->applyTint();
        UiDrawContext context{*canvas, *this, node.rect, node.mapping, node.alpha, node.unitScale};
        for (Graphic* g : object.getComponents<Graphic>())
            if (g->enabled()) g->draw(context);
    });
    drawLabels(*canvas);
    // Comes after the labels because they too may ask the fonts for new glyphs.
    for (auto& f : fonts_)
        if (f) f->sync(canvas->textures());
}

GameObject* UiSystem::hitTest(glm::vec2 screenPoint) {
    GameObject* top = nullptr;
    walk([&](GameObject& object, const Node& node) {
        if (!node.raycasts) return;
        for (Graphic* g : object.getComponents<Graphic>()) {
            if (g->enabled() && g->raycastTarget && node.mapping.apply(node.rect).contains(screenPoint)) {
                // Later objects lie on top, so each hit replaces the one before. The return leaves
                // only this visitor; the walk goes on.
                top = &object;
                return;
            }
        }
    });
    return top;
}

Button* UiSystem::buttonAt(glm::vec2 screenPoint) {
    // Only the topmost hit is followed upwards. A raycast target on a child of a button finds that
    // button, while a panel drawn over a button hides it.
    for (GameObject* o = hitTest(screenPoint); o; o = o->parent())
        for (Button* b : o->getComponents<Button>())
            if (b->enabled()) return b;
    return nullptr;
}

void UiSystem::label(const std::string& text, glm::vec2 position, float size, glm::vec4 colour) {
    labels_.push_back({text, position, size, colour});
}

void UiSystem::drawLabels(Canvas2D& canvas) {
    Font* regular = labels_.empty() ? nullptr : font(FontStyle::Normal);
    for (const Label& l : labels_) {
        if (!regular) break;
        TextLayout::Settings settings;
        settings.pixelSize = std::max(1, static_cast<int>(std::lround(l.size)));
        settings.wrap = false;
        constexpr float kRoom = 1.0e5f;
        // The box hangs right and down from the position, and the default top-left alignment puts
        // the text in that corner.
        Rect rect{{l.position.x, l.position.y - kRoom}, {l.position.x + kRoom, l.position.y}};
        labelLayout_.run(*regular, l.text, settings, rect);
        emitGlyphs(canvas, *regular, labelLayout_.glyphs(), ScreenMapping{}, l.colour);
    }
    labels_.clear();
}

Font* UiSystem::font(FontStyle style) {
    int i = style == FontStyle::Bold ? 1 : 0;
    // The failed flag keeps a bad file from being opened and logged again on each call.
    if (fonts_[i] || fontFailed_[i]) return fonts_[i].get();
    try {
        fonts_[i] = std::make_unique<Font>(i == 1 ? fontFiles_.bold : fontFiles_.regular);
    } catch (const std::exception& ex) {
        fontFailed_[i] = true;
        Log::error(str(ex.what(), "; texts in this style are not drawn"));
    }
    return fonts_[i].get();
}

void UiSystem::emitGlyphs(Canvas2D& canvas, Font& font, const std::vector<TextLayout::PlacedGlyph>& glyphs,
                          const ScreenMapping& mapping, glm::vec4 colour) {
    if (glyphs.empty() || colour.a <= 0.0f) return;
    int texture = font.texture(canvas.textures());
    // The atlas's size now: it grows between frames, never within one.
    const glm::vec2 texel = 1.0f / glm::vec2(font.atlas().width, font.atlas().height);
    for (const auto& g : glyphs) {
        Rect screen = mapping.apply(Rect{g.min, g.max});
        Quad2D q;
        q.min = screen.min;
        q.max = screen.max;
        q.color = colour;
        q.texture = texture;
        // Atlas rows are stored from the top; canvas coordinates have v up.
        glm::vec2 size = g.max - g.min;
        // In an atlas 256 high, a glyph 16 high at row 64 gets v from 0.6875 at its bottom to 0.75
        // at its top.
        q.uvMin = {g.atlas.x * texel.x, 1.0f - (g.atlas.y + size.y) * texel.y};
        q.uvMax = {(g.atlas.x + size.x) * texel.x, 1.0f - g.atlas.y * texel.y};
        canvas.add(q);
    }
}

int UiSystem::cornerTexture(TextureStore& store) {
    // A texture id means something only in the store that issued it, so another store gets its own
    // disc.
    if (cornerStore_ != &store || cornerTexture_ == 0) {
        cornerStore_ = &store;
        cornerTexture_ = store.add(makeDisc());
    }
    return cornerTexture_;
}

int UiSystem::loadTexture(const std::filesystem::path& file, TextureStore& store) {
    if (pictureStore_ != &store) {
        pictures_.clear();
        pictureStore_ = &store;
    }
    if (auto it = pictures_.find(file); it != pictures_.end()) return it->second;
    std::string error;
    auto picture = Image::readPicture(file, error);
    if (!picture) {
        // A failure is not remembered: the next request for this path reads the file again.
        Log::error(str("image ", file.string(), " cannot be read: ", error));
        return 0;
    }
    int id = store.add(std::move(*picture));
    pictures_[file] = id;
    return id;
}

}  // namespace hoyo::ui

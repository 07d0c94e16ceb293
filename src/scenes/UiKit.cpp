/*
 * Creates interface objects by giving a new child object a RectTransform and, where needed, an
 * Image, Text or Button. The larger builders are put together from the smaller ones: a button is
 * an element with an image and a text child, and a panel is a full-size shade holding a box with a
 * title. No state is kept between calls; the caller gets a reference to the new object or
 * component and can adjust it further.
 */
#include "scenes/UiKit.h"

#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hoyo::UiKit {

GameObject& canvas(World& world, const std::string& name, int sortOrder) {
    GameObject& root = world.createObject(name);
    root.addComponent<ui::Canvas>().sortOrder = sortOrder;
    root.addComponent<ui::RectTransform>().stretch();
    return root;
}

GameObject& element(World& world, GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                    glm::vec2 size) {
    GameObject& o = world.createObject(name, &parent);
    auto& rt = o.addComponent<ui::RectTransform>();
    // Both anchors meet in one point, so sizeDelta is the element's whole size, and the middle
    // pivot makes `at` the offset of its centre.
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = glm::vec2(0.5f);
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return o;
}

GameObject& band(World& world, GameObject& parent, const std::string& name, float edge, float height) {
    GameObject& o = world.createObject(name, &parent);
    auto& rt = o.addComponent<ui::RectTransform>();
    // The anchors already span the parent's width, so a width delta of 0 keeps it. The pivot
    // follows the edge: at edge 1 the strip hangs down from the top and at edge 0 it rises from
    // the bottom, where a middle pivot would put half of it outside the parent.
    rt.anchorMin = {0.0f, edge};
    rt.anchorMax = {1.0f, edge};
    rt.pivot = {0.5f, edge};
    rt.anchoredPosition = glm::vec2(0.0f);
    rt.sizeDelta = {0.0f, height};
    return o;
}

GameObject& fill(World& world, GameObject& parent, const std::string& name, glm::vec4 colour) {
    GameObject& o = world.createObject(name, &parent);
    o.addComponent<ui::RectTransform>().stretch();
    image(o, colour);
    return o;
}

ui::Image& image(GameObject& object, glm::vec4 colour, float cornerRadius) {
    auto& img = object.addComponent<ui::Image>();
    img.color = colour;
    img.cornerRadius = cornerRadius;
    return img;
}

ui::Text& text(World& world, GameObject& parent, const std::string& name, const std::string& value, float size,
               glm::vec2 anchor, glm::vec2 at, glm::vec2 box, ui::HorizontalAlignment align, bool bold,
               glm::vec4 colour) {
    GameObject& o = element(world, parent, name, anchor, at, box);
    auto& t = o.addComponent<ui::Text>(value);
    t.fontSize = size;
    t.color = colour;
    t.horizontalAlignment = align;
    t.verticalAlignment = ui::VerticalAlignment::Middle;
    t.fontStyle = bold ? ui::FontStyle::Bold : ui::FontStyle::Normal;
    return t;
}

ui::Button& button(World& world, GameObject& parent, const std::string& name, const std::string& label,
                   glm::vec2 anchor, glm::vec2 at, glm::vec2 size, glm::vec4 colour, std::function<void()> onClick,
                   float labelSize) {
    GameObject& o = element(world, parent, name, anchor, at, size);
    // The corner radius follows the height: a button 100 units tall gets a radius of 30.
    image(o, colour, size.y * 0.3f);
    auto& b = o.addComponent<ui::Button>();
    // An empty std::function throws when called, so it is not registered; such a button simply has
    // no listener yet.
    if (onClick) b.onClick.addListener(std::move(onClick));
    if (!label.empty())
        text(world, o, "Text", label, labelSize, glm::vec2(0.5f), glm::vec2(0.0f), size, ui::HorizontalAlignment::Center,
             true);
    return b;
}

GameObject& panel(World& world, GameObject& parent, const std::string& name, const std::string& title,
                  glm::vec2 size) {
    // The shade is the outer object and the box its child, but the box is what gets returned. To
    // hide or remove the whole panel, act on the box's parent, or the shade stays up.
    GameObject& root = world.createObject(name, &parent);
    root.addComponent<ui::RectTransform>().stretch();
    image(root, Colours::shade);  // dims and blocks the game behind the panel
    GameObject& box = element(world, root, "Box", glm::vec2(0.5f), glm::vec2(0.0f), size);
    image(box, Colours::panel, 28.0f);
    // Measured from the box's top middle: the title's centre lies 60 units down, so its 70 units
    // of height cover 25 to 95. A box 600 wide leaves it 560, a margin of 20 on each side.
    text(world, box, "Title", title, 46.0f, glm::vec2(0.5f, 1.0f), glm::vec2(0.0f, -60.0f), glm::vec2(size.x - 40, 70),
         ui::HorizontalAlignment::Center, true, Colours::gold);
    return box;
}

}  // namespace hoyo::UiKit

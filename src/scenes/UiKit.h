#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/ui/TextLayout.h"

namespace hoyo {

class GameObject;
class World;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui

// Small builders for the game's screens, so every panel, label and button shares one look.
// Positions and sizes are in the canvas's reference units: the canvas fits 1280x720 of
// them on any screen (ui::Canvas::ScreenMatchMode::Expand) and has more along the longer
// side, so a screen laid out for 1280x720 with its elements anchored to the edges they
// belong to shows whole from 4:3 to 21:9 and in portrait windows.
namespace UiKit {

struct Colours {
    // Opaque, over a shade that dims the screen behind a modal panel: nothing behind it
    // shows through its texts.
    static constexpr glm::vec4 panel{0.09f, 0.16f, 0.28f, 1.0f};
    static constexpr glm::vec4 shade{0.0f, 0.0f, 0.0f, 0.6f};
    static constexpr glm::vec4 green{0.26f, 0.70f, 0.33f, 1.0f};
    static constexpr glm::vec4 orange{0.96f, 0.58f, 0.16f, 1.0f};
    static constexpr glm::vec4 blue{0.20f, 0.52f, 0.88f, 1.0f};
    static constexpr glm::vec4 red{0.86f, 0.27f, 0.25f, 1.0f};
    static constexpr glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 gold{1.0f, 0.83f, 0.25f, 1.0f};
};

// A full-screen canvas root.
GameObject& canvas(World& world, const std::string& name, int sortOrder = 0);
// An element anchored at `anchor` (fractions of the parent) with its centre offset by `at`.
GameObject& element(World& world, GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                    glm::vec2 size);
// A strip across the parent's whole width, `height` tall, along its top (edge 1) or bottom
// (edge 0), so it reaches both sides of a screen of any width.
GameObject& band(World& world, GameObject& parent, const std::string& name, float edge, float height);
// A rectangle filling the parent.
GameObject& fill(World& world, GameObject& parent, const std::string& name, glm::vec4 colour);
ui::Image& image(GameObject& object, glm::vec4 colour, float cornerRadius = 0.0f);
ui::Text& text(World& world, GameObject& parent, const std::string& name, const std::string& value, float size,
               glm::vec2 anchor, glm::vec2 at, glm::vec2 box,
               ui::HorizontalAlignment align = ui::HorizontalAlignment::Center, bool bold = false,
               glm::vec4 colour = Colours::white);
// A rounded button with a centred label; the click runs `onClick`.
ui::Button& button(World& world, GameObject& parent, const std::string& name, const std::string& label,
                   glm::vec2 anchor, glm::vec2 at, glm::vec2 size, glm::vec4 colour, std::function<void()> onClick,
                   float labelSize = 30.0f);
// A dialog-like panel centred on the screen with a title; returns the panel.
GameObject& panel(World& world, GameObject& parent, const std::string& name, const std::string& title,
                  glm::vec2 size);

}  // namespace UiKit
}  // namespace hoyo

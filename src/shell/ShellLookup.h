#pragma once

#include <string_view>

namespace hoyo {

class GameObject;
class World;
namespace ui {
class Text;
}

// Object lookups of the shell's screens that the engine's path lookup does not offer.
class ShellLookup {
public:
    // The first active object of that name anywhere in the tree: roots in order, each
    // depth first in child order. Null when there is none.
    static GameObject* findActive(const World& world, std::string_view name);
    // The first text label on the object or on its active descendants, depth first.
    static ui::Text* firstText(GameObject& object);
};

}  // namespace hoyo

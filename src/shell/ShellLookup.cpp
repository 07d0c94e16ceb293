/*
 * Searches the object tree recursively and stops at the first match. The two searches treat
 * activity differently: findBelow drops a whole branch at an inactive or dying object, while
 * firstText accepts its starting object in any state and checks only the own flag of each child.
 */
#include "shell/ShellLookup.h"

#include "platform/engine/World.h"
#include "platform/ui/Text.h"

namespace hoyo {
namespace {

GameObject* findBelow(GameObject& object, std::string_view name) {
    // Tested before the name, so an inactive object with the wanted name is passed over and an
    // active namesake later in the order can still be found.
    if (!object.activeInHierarchy() || object.pendingDestroy()) return nullptr;
    if (object.name() == name) return &object;
    for (GameObject* child : object.children())
        if (GameObject* found = findBelow(*child, name)) return found;
    return nullptr;
}

}  // namespace

GameObject* ShellLookup::findActive(const World& world, std::string_view name) {
    for (GameObject* root : world.roots())
        if (GameObject* found = findBelow(*root, name)) return found;
    return nullptr;
}

ui::Text* ShellLookup::firstText(GameObject& object) {
    if (auto* text = object.getComponent<ui::Text>()) return text;
    for (GameObject* child : object.children())
        if (child->activeSelf())
            if (auto* text = firstText(*child)) return text;
    return nullptr;
}

}  // namespace hoyo

#pragma once

#include <string>

namespace hoyo {

class GameObject;
class World;

// The resources of the four dialog templates and the object that carries the controller.
namespace DialogTemplates {

// Resource paths of the templates, by kind.
inline constexpr const char* kYesNo = "Dialogs/YesNoDialog";
inline constexpr const char* kYesNoShop = "Dialogs/YesNoShopDialog";
inline constexpr const char* kOk = "Dialogs/OkDialog";
inline constexpr const char* kIncen = "Dialogs/IncenDialog";

// Registers the four template resources with the world.
void registerResources(World& world);

}  // namespace DialogTemplates

// The "DialogController" object, kept across scene loads, with its four inactive templates
// as children. Build it in the first scene; a copy built on a later visit of that scene
// destroys itself at set-up and the first controller stays.
GameObject& buildDialogController(World& world);

}  // namespace hoyo

#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace hoyo {
namespace ui {
class Image;
}

// Carried by every level button of the grid. The grid fetches it but reads neither field;
// they are the template's references to its star pictures.
class LevelButton : public Component {
public:
    Ref<ui::Image> star;
    std::vector<Ref<GameObject>> stars;
};

}  // namespace hoyo

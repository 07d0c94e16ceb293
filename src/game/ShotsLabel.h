#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace hoyo {

class ballController;
namespace ui {
class Text;
}

// The play screen's line with the level and the shots used out of the limit.
class ShotsLabel : public Component {
public:
    Ref<ballController> level;
    Ref<ui::Text> label;
    void update() override;
};

}  // namespace hoyo

#include "scenes/RewardedTracker.h"

#include "ads/ControladorIncentivado.h"
#include "platform/engine/World.h"

namespace hoyo {

void buildRewardedTracker(World& world) {
    // The class-wide handle is set when the tracker starts; one made in this same frame
    // has not started yet, so the world is asked too.
    if (ControladorIncentivado::_Instance || world.findObjectOfType<ControladorIncentivado>()) return;
    world.createObject("ControladorIncentivado").addComponent<ControladorIncentivado>();
}

}  // namespace hoyo

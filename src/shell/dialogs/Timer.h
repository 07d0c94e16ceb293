#pragma once

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace hoyo {

// Runs a task once after a wait of game time that belongs to a component, so that the
// task is dropped when the component's object is destroyed or deactivated first.
class Timer {
public:
    using Task = std::function<void()>;

    // The owner passed to the last Schedule.
    static Ref<Component> behaviour;

    static void Schedule(Component& _behaviour, float delay, Task task);
};

}  // namespace hoyo

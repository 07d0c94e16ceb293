#include "shell/dialogs/Timer.h"

#include "platform/engine/Routine.h"

namespace hoyo {
namespace {

// Parameters by value: the coroutine frame keeps its own copies.
Routine runAfter(float delay, Timer::Task task) {
    co_await seconds(delay);
    if (task) task();
}

}  // namespace

Ref<Component> Timer::behaviour;

void Timer::Schedule(Component& _behaviour, float delay, Task task) {
    behaviour = Ref<Component>(_behaviour);
    _behaviour.startCoroutine(runAfter(delay, std::move(task)));
}

}  // namespace hoyo

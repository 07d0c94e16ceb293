#pragma once

namespace hoyo {

class GameObject;
class World;

// A backend that takes part in the frame: physics steps, input, drawing, network polling.
// The world calls the hooks in its frame order.
class System {
public:
    virtual ~System() = default;
    virtual void beginFrame(World&) {}
    virtual void fixedStep(World&, double /*dt*/) {}  // after the components' fixed updates
    virtual void processInput(World&) {}
    virtual void draw(World&) {}
    virtual void endFrame(World&) {}
    virtual void objectDestroyed(GameObject&) {}  // before it is freed
};

}  // namespace hoyo

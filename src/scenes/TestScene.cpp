/*
 * Builds two objects, one that turns a degree further about its vertical axis on each update and
 * logs its progress, and a plain one tagged "Ground".
 */
#include "scenes/TestScene.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace hoyo {
namespace {

class Spinner : public Component {
public:
    void start() override { Log::info("Test scene: spinner started"); }
    void update() override {
        ++frames_;
        // The modulo keeps the angle within 0 to 359: update 360 gives 0 again and update 361
        // gives 1.
        transform().setLocalEulerAngles({0.0f, static_cast<float>(frames_ % 360), 0.0f});
        if (frames_ % 60 == 0) Log::info(str("Test scene: ", frames_, " frames, game time ", world().time().time()));
    }

private:
    long frames_ = 0;
};

}  // namespace

void buildTestScene(World& world) {
    GameObject& spinner = world.createObject("Spinner");
    spinner.addComponent<Spinner>();
    world.createObject("Floor").setTag("Ground");
}

}  // namespace hoyo

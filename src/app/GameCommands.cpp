/*
 * Lets a script or an in-process tool play through the same pointer input as a player. The script
 * handlers are thin: they convert words already checked by the command table and call the public
 * functions below, which reach the game through the World and ScriptHost. Time moves only when
 * those functions ask the host for frames, so a typical run is level, shoot, wait-rest, state.
 */
#include "app/GameCommands.h"

#include <cmath>
#include <iomanip>
#include <sstream>

#include "game/CargoEstrellasNiveles.h"
#include "game/GameNames.h"
#include "game/GlobalGameManager.h"
#include "game/ballController.h"
#include "game/playerController.h"
#include "platform/engine/Automation.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace hoyo {
namespace {

using Args = Automation::Args;

// A pull longer than 3 units is full power already; the bound keeps the pull's screen
// point finite.
constexpr double kMaxPull = 100.0;

void shoot(ScriptHost& host, const Args& args) {
    // A shot that could not be made ends the whole run with exit code 1, so later commands do not
    // act on a wrong state.
    if (!shootPull(host, std::stof(args[0]), std::stof(args[1]))) host.quit(1);
}

void waitRest(ScriptHost& host, const Args&) { waitForRest(host); }

void state(ScriptHost& host, const Args&) {
    ballController* level = currentLevel(host.world());
    if (!level || !level->tracker()) {
        host.print("state: no level");
        return;
    }
    GlobalGameManager& t = *level->tracker();
    // Without a ball the position is reported as 0,0,0 and the line keeps its shape.
    glm::vec3 p = level->pelotaDeVerdad ? level->pelotaDeVerdad->transform().position() : glm::vec3(0.0f);
    std::ostringstream line;
    line << std::fixed << std::setprecision(3) << "level=" << level->nivelActual << " tirosHechos=" << t.tirosHechos
         << " tirosMax=" << level->tirosMax << " bolaquieta=" << (t.bolaquieta ? "true" : "false")
         << " finJuego=" << (level->finJuego ? "true" : "false") << " estrellas=" << level->estrellas << " ball=("
         << p.x << "," << p.y << "," << p.z << ")";
    host.print(line.str());
}

}  // namespace

// Null until some ballController has its course loaded, so callers must test the result.
ballController* currentLevel(World& world) {
    for (ballController* b : world.findObjectsOfType<ballController>())
        if (b->courseLoaded()) return b;
    return nullptr;
}

void startLevel(World& world, int level) {
    // The thresholds must be in the store before the play scene's set-up.
    world.prefs().setInt("nivel", level);
    world.createObject("Umbrales").addComponent<CargoEstrellasNiveles>().cargarEstrellas();
    world.loadSceneNow(names::kSceneJuego);
}

bool shootPull(ScriptHost& host, float dx, float dz) {
    World& world = host.world();
    ballController* level = currentLevel(world);
    Camera* camera = Camera::main(world);
    auto* input = world.service<ScriptedInput>();
    if (!level || !level->pelotaDeVerdad || !camera || !input) {
        Log::error("shoot: no level is being played");
        return false;
    }
    // A shot needs the ball at rest, as sampled after a frame: wait for it (a ball just
    // placed is still settling, and the camera takes its place in the first frame).
    auto* body = level->pelotaDeVerdad->getComponent<Rigidbody>();
    // All conditions must hold in the same frame; a ball without a Rigidbody is judged by the
    // flags alone.
    auto ready = [&] {
        return playerController::canShoot && level->tracker() && level->tracker()->bolaquieta &&
               (!body || body->isSleeping());
    };
    // At most 1800 frames, 30 s at 60 a second.
    for (int frame = 0; !ready() && frame < 1800; ++frame) host.runFrames(1);
    // Read after the wait, because ball and camera may both have moved while frames ran.
    glm::vec3 ball = level->pelotaDeVerdad->transform().position();
    glm::vec3 from = camera->worldToScreenPoint(ball);
    glm::vec3 to = camera->worldToScreenPoint(ball + glm::vec3(dx, 0.0f, dz));
    // z is the depth in front of the camera; a point no farther than the near plane has no usable
    // screen position.
    if (to.z <= camera->nearClipPlane) {
        Log::error("shoot: that pull ends behind the camera");
        return false;
    }
    // Press on the ball, pull, hold a frame so the pointer helper has caught up, let go.
    input->press({from.x, from.y});
    // Presses and releases are forgotten at the end of each frame, so each pointer change needs a
    // frame of its own to be seen.
    host.runFrames(1);
    input->move({to.x, to.y});
    host.runFrames(2);
    input->release();
    host.runFrames(1);
    return true;
}

void waitForRest(ScriptHost& host) {
    World& world = host.world();
    double end = world.time().time() + 30.0;
    for (;;) {
        // Looked up again every round, since the last frame may have changed the scene.
        ballController* level = currentLevel(world);
        GlobalGameManager* tracker = level ? level->tracker() : nullptr;
        // Rest alone is not enough: with tiroHecho false, a still ball keeps this waiting until
        // the time limit.
        if (!tracker || (tracker->tiroHecho && tracker->bolaquieta) || world.time().time() >= end) return;
        // While the game is paused its clock stands still and the limit would never come, so leave
        // at once.
        if (world.time().timeScale() <= 0.0f) return;
        host.runFrames(1);
    }
}

void addGameCommands(Automation& a) {
    a.add("level", {"level N", Automation::expect({"int"}),
                    [](ScriptHost& host, const Args& args) { startLevel(host.world(), std::stoi(args[0])); }});
    // The bounds apply to each word separately: "shoot 0 -2.5" passes, "shoot 0 150" is refused.
    a.add("shoot", {"shoot DX DZ",
                    Automation::expect({Automation::numberIn(-kMaxPull, kMaxPull), Automation::numberIn(-kMaxPull, kMaxPull)}),
                    shoot});
    a.add("wait-rest", {"wait-rest", Automation::expect({}), waitRest});
    a.add("state", {"state", Automation::expect({}), state});
}

}  // namespace hoyo

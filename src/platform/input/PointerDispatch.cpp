/*
 * Turns the state of mouse button 0 into clicks, object pointer messages or a touch. press() picks
 * one holder for the whole press, and hold() and release() then serve that holder alone, wherever
 * the pointer has moved. holder_ says which of button_ and object_ matters, and it is None between
 * presses.
 */
#include "platform/input/PointerDispatch.h"

#include "platform/engine/Input.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace hoyo {

void PointerDispatch::processInput(World& world) {
    Input* input = world.service<Input>();
    if (!input) return;
    bool down = input->getMouseButtonDown(0);
    bool up = input->getMouseButtonUp(0);
    bool held = input->getMouseButton(0);
    // A press still held from an earlier frame can only end before a new one starts; a
    // press and its release within this frame come in that order.
    if (up && holder_ != Holder::None) release(world, *input);
    if (down) press(world, *input);
    // Down and up in one frame with the button now free: the press just made ends here. If the
    // button is held again, the up belonged to the earlier press, already released above.
    if (up && !held && holder_ != Holder::None) release(world, *input);
    // The frame of the press itself sends no hold.
    if (held && !down && holder_ != Holder::None) hold(world, *input);
}

void PointerDispatch::press(World& world, Input& input) {
    glm::vec2 point = input.mousePosition();
    if (auto* ui = world.service<ui::UiSystem>(); ui && ui->hitTest(point)) {
        holder_ = Holder::Ui;
        // May be null: an element without a button still takes the press, so nothing behind it is
        // hit.
        button_ = ui->buttonAt(point);
        return;
    }
    if (GameObject* object = colliderUnder(world, point)) {
        holder_ = Holder::Object;
        object_ = object;
        world.sendPointerDown(*object);
        return;
    }
    if (fingerDown(input)) {
        holder_ = Holder::None;  // the finger is a touch already
        return;
    }
    holder_ = Holder::Touch;
    input.beginTouch(kMouseFingerId, point);
}

void PointerDispatch::hold(World& world, Input& input) {
    if (holder_ == Holder::Object && object_)
        world.sendPointerHeld(*object_);
    else if (holder_ == Holder::Touch)
        input.moveTouch(kMouseFingerId, input.mousePosition());
}

void PointerDispatch::release(World& world, Input& input) {
    glm::vec2 point = input.mousePosition();
    Holder holder = holder_;
    // The holder is cleared before the click or pointer-up runs, so game code called from here
    // finds the press already over.
    holder_ = Holder::None;
    if (holder == Holder::Ui) {
        auto* ui = world.service<ui::UiSystem>();
        ui::Button* pressed = button_.get();
        button_ = nullptr;
        if (pressed && ui && ui->buttonAt(point) == pressed) pressed->click();
    } else if (holder == Holder::Object) {
        GameObject* object = object_.get();
        object_ = nullptr;
        if (object) world.sendPointerUp(*object);
    } else if (holder == Holder::Touch) {
        input.endTouch(kMouseFingerId, point);
    }
}

GameObject* PointerDispatch::colliderUnder(World& world, glm::vec2 point) const {
    auto* physics = world.service<PhysicsWorld>();
    Camera* camera = Camera::main(world);
    // Without physics or a camera nothing can be hit, and the press goes on to become a touch.
    if (!physics || !camera) return nullptr;
    Ray ray = camera->screenPointToRay({point.x, point.y, 0.0f});
    RaycastHit hit;
    if (!physics->raycast(ray, camera->farClipPlane, hit, false)) return nullptr;
    return hit.object;
}

bool PointerDispatch::fingerDown(const Input& input) {
    for (const Touch& t : input.touches())
        if (t.fingerId != kMouseFingerId) return true;
    return false;
}

}  // namespace hoyo

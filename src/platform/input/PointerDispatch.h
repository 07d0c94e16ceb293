#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Ref.h"
#include "platform/engine/System.h"

namespace hoyo {

class GameObject;
class Input;
namespace ui {
class Button;
}

// Routes the pointer (mouse button 0, or the first finger) once a frame, in the input phase.
// A press goes to the topmost UI element under it first; a button there clicks when the
// press is released over the same button. Otherwise the press goes to the collider that a
// ray from the main camera meets first (triggers are looked through, so a ball inside a
// trigger volume can still be pressed): that object gets pointer down, pointer held every
// later frame of the press, and pointer up at the release, wherever the pointer is then.
// With a mouse and no finger, a press that meets neither becomes a touch (fingerId
// kMouseFingerId: Began, then Moved or Stationary, then Ended), so touch-driven views work
// with a mouse too.
class PointerDispatch : public System {
public:
    static constexpr int kMouseFingerId = -1;

    void processInput(World& world) override;

private:
    enum class Holder { None, Ui, Object, Touch };

    void press(World& world, Input& input);
    void hold(World& world, Input& input);
    void release(World& world, Input& input);
    GameObject* colliderUnder(World& world, glm::vec2 point) const;
    static bool fingerDown(const Input& input);

    Holder holder_ = Holder::None;
    Ref<ui::Button> button_;
    Ref<GameObject> object_;
};

}  // namespace hoyo

#pragma once

#include <memory>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace hoyo {

class GameObject;
class Transform;
class World;

// A behaviour attached to an object. The engine calls the hooks below in the frame order
// of the world; disabled components and components of inactive objects get none of the
// per-frame hooks.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* getComponent() const;

    // Starts a timed sequence owned by this component; it runs at once up to its first wait.
    void startCoroutine(Routine routine);
    void stopAllCoroutines();

    // Hooks. Set-up runs once, when the object is created (after a scene builder or a
    // resource has filled in the fields); start runs before the first update. The empty
    // per-frame hooks below note that they ran, so the world stops calling a component
    // that keeps one of them (an override must not call them).
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() { emptyHooks_ |= kUpdateHook; }
    virtual void lateUpdate() { emptyHooks_ |= kLateUpdateHook; }
    virtual void fixedUpdate() { emptyHooks_ |= kFixedUpdateHook; }
    virtual void onTriggerEnter(GameObject& /*other*/) {}
    virtual void onTriggerExit(GameObject& /*other*/) {}
    virtual void onPointerDown() {}
    virtual void onPointerHeld() {}
    virtual void onPointerUp() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class GameObject;
    friend class World;

    static constexpr unsigned char kUpdateHook = 1;
    static constexpr unsigned char kLateUpdateHook = 2;
    static constexpr unsigned char kFixedUpdateHook = 4;

    GameObject* object_ = nullptr;
    unsigned char emptyHooks_ = 0;  // the per-frame hooks this component's class leaves empty
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledHookSent_ = false;  // onEnable delivered, onDisable owed
};

}  // namespace hoyo

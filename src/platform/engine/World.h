#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/System.h"
#include "platform/engine/Time.h"

namespace hoyo {

class Prefs;

// Owns the object tree and runs frames. Frame order: fixed steps (components' fixed
// updates, then each system's step, which delivers that step's trigger contacts); input;
// starts and updates; resumption of timed waits; late updates; drawing; end-of-frame
// resumptions; deferred destruction; then a requested scene load.
class World {
public:
    explicit World(WallClock::Mode clock = WallClock::Mode::System);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Builds an instance of a registered resource, named after it plus "(Clone)".
    // Null (and an error line naming the path) when no such resource exists.
    GameObject* instantiate(const std::string& resourcePath, GameObject* parent = nullptr);
    // Copies an object that was instantiated from a resource by building that resource
    // again; the copy is named after the original plus "(Clone)". Values set on the original
    // after it was built are not copied. Null, with an error line, for any other object.
    GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Marks the object and its children; they go at the end of the frame.
    void destroy(GameObject& object);
    void destroy(Component& component);
    // Keeps a root object (and its children) across scene loads.
    void dontDestroyOnLoad(GameObject& object);

    const std::vector<GameObject*>& roots() const { return roots_; }
    // By path from a root ("P3(Clone)/Final/Hoyo"), or by name of an active root when the
    // path has one element.
    GameObject* find(std::string_view path) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // Both in creation order, as a walk over every component would give them; each type's
    // components are kept in an index, so a lookup walks only its own type.
    template <class T>
    T* findObjectOfType() const {
        for (Component* c : ofType<T>())
            if (!c->destroyed() && c->gameObject().activeInHierarchy()) return dynamic_cast<T*>(c);
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        for (Component* c : ofType<T>())
            if (c->gameObject().activeInHierarchy()) out.push_back(dynamic_cast<T*>(c));
        return out;
    }

    // Runs one frame that took realSeconds of real time.
    void frame(double realSeconds);

    // Delivered by backends to every enabled component of the object.
    void sendTriggerEnter(GameObject& self, GameObject& other);
    void sendTriggerExit(GameObject& self, GameObject& other);
    void sendPointerDown(GameObject& object);
    void sendPointerHeld(GameObject& object);
    void sendPointerUp(GameObject& object);

    Time& time() { return time_; }
    WallClock& clock() { return clock_; }
    SceneManager& scenes() { return scenes_; }
    Resources& resources() { return resources_; }
    RoutineScheduler& routines() { return routines_; }
    void setPrefs(Prefs* prefs) { prefs_ = prefs; }
    Prefs& prefs() const;

    void addSystem(System& system) { systems_.push_back(&system); }
    void removeSystem(System& system);
    // Backends and platform services by interface type, set up by the app.
    template <class T>
    void setService(T* service) {
        services_[std::type_index(typeid(T))] = service;
    }
    template <class T>
    T* service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Asks the app to end after this frame with the exit code.
    void quit(int exitCode) { quitCode_ = exitCode; }
    std::optional<int> quitRequested() const { return quitCode_; }
    // A run without a window (tests, scripts, bots).
    bool headless() const { return headless_; }
    void setHeadless(bool headless) { headless_ = headless; }

    // Loads a scene at once, outside a frame (start-up and tests).
    void loadSceneNow(const std::string& name);
    std::size_t objectCount() const { return objects_.size(); }
    bool insideFrame() const { return inFrame_; }

private:
    friend class GameObject;
    friend class Component;

    void registerComponent(Component& c);
    void awakeIfReady(Component& c);
    void flushAwakes();
    void activeChanged(GameObject& object);
    void sendEnabled(Component& c, bool enabled);
    void runStarts();
    template <class Fn>
    void eachUpdatable(std::vector<Component*>& callees, unsigned char hook, Fn fn);
    void destroyPending();
    void destroyNow(GameObject& object);
    void applySceneLoad();
    void addRoot(GameObject& object);
    void removeRoot(GameObject& object);
    template <class Fn>
    void deliver(GameObject& object, Fn fn);

    // The components that are a T (or derive from one), in creation order: built on the
    // first lookup of T, then kept up as components come and go.
    struct TypeIndex {
        bool (*matches)(const Component*) = nullptr;
        std::vector<Component*> members;
    };
    template <class T>
    const std::vector<Component*>& ofType() const {
        auto [it, added] = byType_.try_emplace(std::type_index(typeid(T)));
        if (added) {
            it->second.matches = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
            for (Component* c : components_)
                if (it->second.matches(c)) it->second.members.push_back(c);
        }
        return it->second.members;
    }

    Time time_;
    WallClock clock_;
    SceneManager scenes_;
    Resources resources_;
    RoutineScheduler routines_;
    Prefs* prefs_ = nullptr;
    std::vector<System*> systems_;
    std::unordered_map<std::type_index, void*> services_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;  // creation order
    // Subsets of components_, in the same order: those not started yet, and those whose
    // per-frame hook may do something (a component leaves one once its class's hook shows
    // itself empty). Frames walk these rather than every component.
    std::vector<Component*> unstarted_;
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> awakeQueue_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    int building_ = 0;  // > 0 while a scene builder or resource builder runs
    bool inFrame_ = false;
    bool headless_ = true;
    std::optional<int> quitCode_;
    bool componentsDirty_ = false;
    mutable std::unordered_map<std::type_index, TypeIndex> byType_;
};

}  // namespace hoyo

/*
 * Runs the life of game objects and their components, from creation through frames to destruction.
 * New components join the shared lists in creation order and are awoken at once, or queued while
 * building_ is above zero so that a builder can finish its tree first. Frames walk those lists to
 * start and update components, with systems and routines called at fixed points between.
 * Destruction is deferred: destroy() fills queues, destroyNow() sends the last hooks and marks
 * things dead, and destroyPending() frees them after their raw pointers have left the lists. A
 * scene load comes last and uses the same sweep.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Log.h"

namespace hoyo {

World::World(WallClock::Mode clock) : clock_(clock) {}

World::~World() {
    routines_.stopAll();
    // A copy, because destroyNow() takes each root out of roots_ while this loop runs.
    std::vector<GameObject*> all(roots_);
    for (GameObject* root : all) destroyNow(*root);
    components_.clear();
    unstarted_.clear();
    fixedUpdaters_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    byType_.clear();
    // The objects go last: the lists cleared above hold plain pointers to what they own.
    objects_.clear();
}

Prefs& World::prefs() const {
    if (!prefs_) throw std::logic_error("the settings store is not open");
    return *prefs_;
}

GameObject& World::createObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& o = *object;
    objects_.push_back(std::move(object));
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
        // A child made under an inactive parent starts inactive, so its components are not awoken
        // until activeChanged() sees it active.
        o.activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(&o);
    }
    return o;
}

GameObject* World::instantiate(const std::string& resourcePath, GameObject* parent) {
    const Resources::Builder* builder = resources_.find(resourcePath);
    if (!builder) {
        Log::error(str("resource \"", resourcePath, "\" does not exist"));
        return nullptr;
    }
    GameObject& root = createObject(Resources::instanceName(resourcePath), parent);
    root.resource_ = resourcePath;
    // A counter rather than a flag, because builders nest. A resource built inside a scene builder
    // takes it from 1 to 2 and back to 1, so nothing is flushed here and the components wait for
    // the scene to be complete.
    ++building_;
    try {
        (*builder)(*this, root);
    } catch (...) {
        // Without this step a throwing builder would leave the counter above zero, and later
        // components would be queued and never awoken.
        --building_;
        throw;
    }
    --building_;
    if (building_ == 0) flushAwakes();
    return &root;
}

GameObject* World::instantiate(const GameObject& original, GameObject* parent) {
    if (original.resource_.empty() || !resources_.has(original.resource_)) {
        Log::error(str("\"", original.name(), "\" was not made from a resource, so it cannot be copied"));
        return nullptr;
    }
    std::string name = original.name() + "(Clone)";
    GameObject* copy = instantiate(original.resource_, parent);
    if (copy) copy->setName(std::move(name));
    return copy;
}

// The component must be fully constructed by now: the type indexes test it with dynamic_cast,
// which cannot see a derived class whose constructor has not begun. Only indexes that a lookup has
// already created are extended; a later one is filled from components_.
void World::registerComponent(Component& c) {
    components_.push_back(&c);
    unstarted_.push_back(&c);
    fixedUpdaters_.push_back(&c);
    updaters_.push_back(&c);
    lateUpdaters_.push_back(&c);
    for (auto& [type, index] : byType_)
        if (index.matches(&c)) index.members.push_back(&c);
    awakeIfReady(c);
}

void World::awakeIfReady(Component& c) {
    if (c.awoken_ || c.destroyed()) return;
    if (building_ > 0) {
        awakeQueue_.push_back(&c);
        return;
    }
    if (!c.gameObject().activeInHierarchy()) return;  // set up when first activated
    // Set before the call, so that an awake which toggles its own object's activity does not get
    // awoken a second time.
    c.awoken_ = true;
    c.awake();
    // The awake may have destroyed, disabled or deactivated the component, so the conditions are
    // read again before onEnable is sent.
    if (!c.destroyed() && c.enabled_ && c.gameObject().activeInHierarchy()) sendEnabled(c, true);
}

void World::flushAwakes() {
    // A set-up may instantiate a resource, which flushes its own components on the way.
    while (!awakeQueue_.empty()) {
        std::vector<Component*> batch;
        // Taking the queue's contents out first lets an awake add to awakeQueue_ without
        // disturbing the loop below; the outer loop then picks up what was added.
        batch.swap(awakeQueue_);
        for (Component* c : batch) awakeIfReady(*c);
    }
}

void World::sendEnabled(Component& c, bool enabled) {
    // Remembers the last hook sent, so onEnable and onDisable strictly alternate and a component
    // that was never enabled gets no onDisable.
    if (enabled == c.enabledHookSent_) return;
    c.enabledHookSent_ = enabled;
    if (enabled)
        c.onEnable();
    else
        c.onDisable();
}

void World::activeChanged(GameObject& object) {
    bool active = object.activeInHierarchy();
    // Walks by index and reads the size again each time, because a hook may add components to this
    // object and move the list.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (active) {
            if (!c.awoken_)
                awakeIfReady(c);
            else if (c.enabled_)
                sendEnabled(c, true);
        } else {
            if (c.awoken_) sendEnabled(c, false);
            // Routines are stopped even for a component that is disabled or not yet awoken. The
            // active branch has no matching restart.
            routines_.stopOwnedBy(&c);
        }
    }
}

void World::destroy(GameObject& object) {
    // The flag keeps an object from being queued twice, for instance when a child is destroyed
    // first and its parent later in the same frame.
    if (object.pendingDestroy_) return;
    object.pendingDestroy_ = true;
    destroyQueue_.push_back(&object);
    for (GameObject* c : object.children_) destroy(*c);
}

void World::destroy(Component& component) {
    if (std::find(componentDestroyQueue_.begin(), componentDestroyQueue_.end(), &component) ==
        componentDestroyQueue_.end())
        componentDestroyQueue_.push_back(&component);
}

void World::dontDestroyOnLoad(GameObject& object) {
    // The mark is put on the topmost ancestor, since a scene load looks at keep_ on roots only.
    // Marking a child therefore keeps its whole tree.
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    root->keep_ = true;
}

void World::addRoot(GameObject& object) { roots_.push_back(&object); }

void World::removeRoot(GameObject& object) { roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end()); }

void World::removeSystem(System& system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), &system), systems_.end());
}

// Splits off the first element and leaves the rest to the root: "A/B/C" looks for roots named "A"
// and asks each for "B/C" until one finds it. The active check here applies to one-element paths
// only.
GameObject* World::find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* root : roots_) {
        if (root->name_ != first) continue;
        if (slash == std::string_view::npos) {
            if (root->activeInHierarchy()) return root;
            continue;
        }
        if (GameObject* found = root->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->tag_ == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

template <class Fn>
void World::eachUpdatable(std::vector<Component*>& callees, unsigned char hook, Fn fn) {
    // Components added meanwhile wait for the next pass.
    std::size_t n = callees.size();
    bool foundEmpty = false;
    for (std::size_t i = 0; i < n; ++i) {
        // Fetched by index because a hook may create components and so reallocate the list.
        // Destroyed components still have their memory during the pass, as it is released only in
        // destroyPending().
        Component* c = callees[i];
        if (c->started_ && c->enabled_ && c->object_->activeInHierarchy_ && !c->destroyed()) {
            fn(*c);
            foundEmpty = foundEmpty || (c->emptyHooks_ & hook) != 0;
        }
    }
    // Entries are removed after the pass, never during it, so no index shifts and no component is
    // skipped. The relative order of the rest is kept.
    if (foundEmpty) std::erase_if(callees, [hook](const Component* c) { return (c->emptyHooks_ & hook) != 0; });
}

void World::runStarts() {
    // Components created by a start get theirs in the same pass.
    bool anyStarted = false;
    for (std::size_t i = 0; i < unstarted_.size(); ++i) {
        Component* c = unstarted_[i];
        if (!c->started_ && c->awoken_ && c->enabled_ && c->object_->activeInHierarchy_ && !c->destroyed()) {
            // Set before the call, so a start that throws is not tried again. Components that are
            // disabled, inactive or not awoken stay in the list until a pass finds them ready.
            c->started_ = true;
            anyStarted = true;
            // A start that throws is logged and the frame goes on; the component keeps
            // running its updates, as it would after a start that returned early.
            try {
                c->start();
            } catch (const std::exception& ex) {
                Log::error(str("the start of a component on \"", c->object_->name(), "\" failed: ", ex.what()));
            }
        }
    }
    if (anyStarted) std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
}

template <class Fn>
void World::deliver(GameObject& object, Fn fn) {
    if (!object.activeInHierarchy() || object.destroyed()) return;
    // A hook may end the object's life; the guard then turns false and the loop stops before
    // reading its components again.
    Ref<GameObject> guard(object);
    for (std::size_t i = 0; guard && i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.enabled_ && c.awoken_ && !c.destroyed()) fn(c);
    }
}

void World::sendTriggerEnter(GameObject& self, GameObject& other) {
    deliver(self, [&](Component& c) { c.onTriggerEnter(other); });
}
void World::sendTriggerExit(GameObject& self, GameObject& other) {
    deliver(self, [&](Component& c) { c.onTriggerExit(other); });
}
void World::sendPointerDown(GameObject& object) {
    deliver(object, [](Component& c) { c.onPointerDown(); });
}
void World::sendPointerHeld(GameObject& object) {
    deliver(object, [](Component& c) { c.onPointerHeld(); });
}
void World::sendPointerUp(GameObject& object) {
    deliver(object, [](Component& c) { c.onPointerUp(); });
}

void World::frame(double realSeconds) {
    inFrame_ = true;
    int steps = time_.beginFrame(realSeconds);
    routines_.beginFrame(time_.frameCount());
    if (clock_.mode() == WallClock::Mode::Manual) clock_.advance(realSeconds);
    for (System* s : systems_) s->beginFrame(*this);
    // Starts run here so that components left from the previous frame are started before their
    // first fixed update. The second pass below catches those created by fixed steps or input, in
    // time for this frame's update. One created during the updates waits for the next frame.
    runStarts();
    for (int i = 0; i < steps; ++i) {
        // Time moves first, so a fixed update sees the time at the end of its step. A frame may
        // run no step or several.
        time_.beginFixedStep();
        eachUpdatable(fixedUpdaters_, Component::kFixedUpdateHook, [](Component& c) { c.fixedUpdate(); });
        for (System* s : systems_) s->fixedStep(*this, Time::fixedDeltaTime);
    }
    for (System* s : systems_) s->processInput(*this);
    runStarts();
    eachUpdatable(updaters_, Component::kUpdateHook, [](Component& c) { c.update(); });
    routines_.resume(RoutineScheduler::Phase::AfterUpdate, time_.time());
    eachUpdatable(lateUpdaters_, Component::kLateUpdateHook, [](Component& c) { c.lateUpdate(); });
    for (System* s : systems_) s->draw(*this);
    routines_.resume(RoutineScheduler::Phase::EndOfFrame, time_.time());
    for (System* s : systems_) s->endFrame(*this);
    destroyPending();
    inFrame_ = false;
    applySceneLoad();
}

void World::destroyNow(GameObject& object) {
    if (object.destroyed()) return;
    // Children go before their parent's own hooks. The copy is needed because each child erases
    // itself from children_.
    for (GameObject* child : std::vector<GameObject*>(object.children_)) destroyNow(*child);
    for (auto& c : object.components_) {
        if (c->awoken_) {
            // An enabled component gets onDisable before onDestroy; one that never awoke gets
            // neither.
            sendEnabled(*c, false);
            c->onDestroy();
        }
        routines_.stopOwnedBy(c.get());
    }
    for (System* s : systems_) s->objectDestroyed(object);
    // Lives expire only after the hooks and the systems have run, so these can still reach the
    // object and all its components. The memory stays until the sweep in destroyPending().
    for (auto& c : object.components_) c->expireLife();
    object.expireLife();
    if (object.parent_) {
        auto& siblings = object.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
        object.parent_ = nullptr;
    } else {
        removeRoot(object);
    }
    componentsDirty_ = true;
}

void World::destroyPending() {
    // Loops because an onDestroy may call destroy() again; such requests are served in this same
    // call.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto comps = std::move(componentDestroyQueue_);
        // A moved-from vector has no specified contents, so it is cleared before hooks can add to
        // it.
        componentDestroyQueue_.clear();
        for (Component* c : comps) {
            if (c->destroyed()) continue;
            if (c->awoken_) {
                sendEnabled(*c, false);
                c->onDestroy();
            }
            routines_.stopOwnedBy(c);
            c->expireLife();
            componentsDirty_ = true;
        }
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (GameObject* o : objects) {
            // Destroying a parent also ends its queued children, so later entries may be dead
            // already. Their memory is still valid here because objects_ is swept only afterwards.
            Ref<GameObject> alive(o);
            if (alive) destroyNow(*o);
        }
    }
    if (!componentsDirty_) return;
    auto gone = [](const Component* c) { return c->destroyed(); };
    // Plain pointers are dropped before the owning lists below free the components; the other way
    // round, this test would read freed memory.
    std::erase_if(components_, gone);
    for (auto* subset : {&unstarted_, &fixedUpdaters_, &updaters_, &lateUpdaters_}) std::erase_if(*subset, gone);
    for (auto& [type, index] : byType_)
        std::erase_if(index.members, [](Component* c) { return c->destroyed(); });
    for (auto& o : objects_) {
        auto& list = o->components_;
        list.erase(std::remove_if(list.begin(), list.end(), [](const auto& c) { return c->destroyed(); }), list.end());
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->destroyed(); }),
                   objects_.end());
    componentsDirty_ = false;
}

void World::applySceneLoad() {
    if (!scenes_.pending_) return;
    std::string name = *scenes_.pending_;
    // Cleared before anything is built, so a load requested by a builder, an awake or a
    // sceneLoaded listener stays pending for the next call.
    scenes_.pending_.reset();
    auto it = scenes_.builders_.find(name);
    if (it == scenes_.builders_.end()) {
        Log::error(str("scene \"", name, "\" does not exist; the load is ignored"));
        // An unknown name leaves the current scene and its objects untouched.
        return;
    }
    for (GameObject* root : std::vector<GameObject*>(roots_))
        if (!root->keep_) destroy(*root);
    // The old objects are gone before the builder runs, so its lookups and awakes do not meet
    // them.
    destroyPending();
    ++building_;
    try {
        it->second(*this);
    } catch (const std::exception& ex) {
        // Objects made before the failure stay, and are awoken below like those of a complete
        // scene.
        Log::error(str("building scene \"", name, "\" failed: ", ex.what()));
    }
    --building_;
    flushAwakes();
    scenes_.active_ = name;
    // Raised last, so listeners find the components awoken and the new scene name in place.
    scenes_.sceneLoaded.raise(name);
}

void World::loadSceneNow(const std::string& name) {
    scenes_.load(name);
    applySceneLoad();
}

}  // namespace hoyo

/*
 * Keeps the object tree consistent: setParent moves an object between its parent's children and
 * the world's roots. The effective active flag is stored in each object, so setActive and
 * setParent both end in refreshActive, which carries it down the subtree and tells the world about
 * objects whose state changed.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/World.h"

namespace hoyo {

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner is set before registration, so the world gets a component that can already reach
    // its object.
    c.object_ = this;
    components_.push_back(std::move(component));
    world_.registerComponent(c);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    bool changed = now != activeInHierarchy_;
    // Stored before the world is told, so activeChanged sees the new state.
    activeInHierarchy_ = now;
    if (changed) world_.activeChanged(*this);
    // Walks a copy, so the loop stays valid if activeChanged leads to a re-parenting that edits
    // children_.
    for (GameObject* c : std::vector<GameObject*>(children_)) c->refreshActive(now);
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    // A parent from this object's own subtree would close a loop that path and isDescendantOf
    // could not leave.
    if (parent == parent_ || parent == this || (parent && parent->isDescendantOf(*this))) return;
    // World values depend on the old parent, so they are read before the links change.
    glm::vec3 pos = transform_.position();
    glm::quat rot = transform_.rotation();
    glm::mat4 world = transform_.localToWorldMatrix();
    glm::vec3 worldScale(glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                         glm::length(glm::vec3(world[2])));
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else {
        world_.removeRoot(*this);
    }
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    else
        world_.addRoot(*this);
    if (worldPositionStays) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        glm::mat4 pm = parent_ ? parent_->transform_.localToWorldMatrix() : glm::mat4(1.0f);
        glm::vec3 parentScale(glm::length(glm::vec3(pm[0])), glm::length(glm::vec3(pm[1])),
                              glm::length(glm::vec3(pm[2])));
        // Divides out the parent's scale per axis: world scale 6 under a parent of 2 gives local
        // 3. The floor prevents a division by zero.
        transform_.setLocalScale(worldScale / glm::max(parentScale, glm::vec3(1e-12f)));
    } else {
        transform_.setLocalPosition(transform_.localPosition());
    }
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_.roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Resolves one name per round: "A/B" finds A, drops two characters, then finds B below it. The
// first child with a matching name is taken, without going back to try a later namesake. An empty
// path gives null.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* c : node->children_)
            if (c->name_ == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        node = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return node == this ? nullptr : const_cast<GameObject*>(node);
}

bool GameObject::isDescendantOf(const GameObject& other) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

}  // namespace hoyo

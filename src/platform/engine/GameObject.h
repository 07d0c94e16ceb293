#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace hoyo {

class World;

// A named, tagged node of the object tree with ordered children and components.
// Created and owned by the World.
class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return world_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Own flag, and the effective one (this object and all its ancestors active).
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    GameObject* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world position, rotation and scale are kept,
    // otherwise the local values are. A null parent makes this a root.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int index) const;
    const std::vector<GameObject*>& children() const { return children_; }
    int siblingIndex() const;
    // A direct child by name, or a path of names below this object ("Final/Hoyo").
    GameObject* find(std::string_view path) const;
    bool isDescendantOf(const GameObject& other) const;

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* getComponentInChildren() const {
        if (auto* t = getComponent<T>()) return t;
        for (GameObject* c : children_)
            if (auto* t = c->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The path from the root: "A(Clone)/B/C".
    std::string path() const;
    bool pendingDestroy() const { return pendingDestroy_; }
    bool keptAcrossLoads() const { return keep_; }
    // The resource this object was instantiated from; empty for an object built in place.
    const std::string& resource() const { return resource_; }

private:
    friend class World;

    void attach(std::unique_ptr<Component> component);
    void refreshActive(bool parentActive);

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::string resource_;
    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    bool keep_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::getComponent() const {
    return gameObject().getComponent<T>();
}

}  // namespace hoyo

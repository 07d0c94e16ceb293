#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/engine/Event.h"

namespace hoyo {

class World;

// Scene builders by name. A load requested during a frame takes effect after it.
class SceneManager {
public:
    using Builder = std::function<void(World&)>;

    void add(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }
    bool has(const std::string& name) const { return builders_.count(name) != 0; }
    // An unknown name logs an error and changes nothing.
    void load(const std::string& name);
    const std::string& activeScene() const { return active_; }
    bool loadPending() const { return pending_.has_value(); }

    // Raised after a load with the scene's name, once every object's set-up has run.
    Event<const std::string&> sceneLoaded;

private:
    friend class World;
    std::map<std::string, Builder> builders_;
    std::optional<std::string> pending_;
    std::string active_;
};

// Object templates registered by path ("Prefabs/Niveles/P3"). The builder fills in the
// root it is given; instantiating names that root after the resource plus "(Clone)".
class Resources {
public:
    using Builder = std::function<void(World&, class GameObject& root)>;

    void add(const std::string& path, Builder builder) { builders_[path] = std::move(builder); }
    bool has(const std::string& path) const { return builders_.count(path) != 0; }
    const Builder* find(const std::string& path) const {
        auto it = builders_.find(path);
        return it == builders_.end() ? nullptr : &it->second;
    }
    static std::string instanceName(const std::string& path);

private:
    std::map<std::string, Builder> builders_;
};

}  // namespace hoyo

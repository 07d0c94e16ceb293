#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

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
    // Adds resources that are still being read (the courses are read on a worker at start).
    using Later = std::function<void(Resources&)>;

    void add(const std::string& path, Builder builder) { builders_[path] = std::move(builder); }
    // `later` adds the resources whose paths begin with `prefix`; it runs before the first
    // lookup of such a path, on the thread that looks up.
    void addLater(const std::string& prefix, Later later) { later_.push_back({prefix, std::move(later)}); }
    bool has(const std::string& path) const {
        settle(path);
        return builders_.count(path) != 0;
    }
    const Builder* find(const std::string& path) const {
        settle(path);
        auto it = builders_.find(path);
        return it == builders_.end() ? nullptr : &it->second;
    }
    static std::string instanceName(const std::string& path);

private:
    struct Pending {
        std::string prefix;
        Later later;
    };
    // A lookup completes what was added for later under its path; to the caller nothing
    // has changed, so the lookups stay const.
    void settle(const std::string& path) const {
        for (std::size_t i = 0; i < later_.size();) {
            if (path.rfind(later_[i].prefix, 0) != 0) {
                ++i;
                continue;
            }
            Later later = std::move(later_[i].later);
            later_.erase(later_.begin() + static_cast<std::ptrdiff_t>(i));
            later(const_cast<Resources&>(*this));
            i = 0;  // it may have added more for later
        }
    }

    std::map<std::string, Builder> builders_;
    mutable std::vector<Pending> later_;
};

}  // namespace hoyo

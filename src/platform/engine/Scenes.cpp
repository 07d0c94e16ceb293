/*
 * Records a load request only for a registered scene, a later request replacing a pending one, and
 * derives instance names from resource paths.
 */
#include "platform/engine/Scenes.h"

#include "platform/engine/Log.h"

namespace hoyo {

void SceneManager::load(const std::string& name) {
    if (!has(name)) {
        Log::error(str("scene \"", name, "\" does not exist; the load is ignored"));
        return;
    }
    pending_ = name;
}

// "Prefabs/Niveles/P3" gives "P3(Clone)".
std::string Resources::instanceName(const std::string& path) {
    auto slash = path.rfind('/');
    return (slash == std::string::npos ? path : path.substr(slash + 1)) + "(Clone)";
}

}  // namespace hoyo

#include "scenes/CourseLibrary.h"

#include <memory>

#include "courses/CourseFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "scenes/CourseBuilder.h"

namespace hoyo {

int registerCourses(World& world, const std::filesystem::path& folder) {
    std::error_code ec;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".json") continue;
        std::string error;
        auto course = CourseFile::load(entry.path(), error);
        if (!course) {
            Log::error(error);
            continue;
        }
        auto shared = std::make_shared<const CourseData>(std::move(*course));
        world.resources().add("Prefabs/Niveles/P" + std::to_string(shared->level),
                              [shared](World& w, GameObject& root) { CourseBuilder::build(w, root, *shared); });
        ++count;
    }
    if (ec) Log::error(str("the course folder ", folder.string(), " cannot be read: ", ec.message()));
    return count;
}

}  // namespace hoyo

#include "scenes/CourseLibrary.h"

#include <memory>

#include "courses/CourseFile.h"
#include "platform/engine/World.h"
#include "scenes/CourseBuilder.h"

namespace hoyo {

int registerCourses(World& world, const std::filesystem::path& folder) {
    int count = 0;
    for (CourseData& course : CourseFile::loadFolder(folder)) {
        auto shared = std::make_shared<const CourseData>(std::move(course));
        world.resources().add("Prefabs/Niveles/P" + std::to_string(shared->level),
                              [shared](World& w, GameObject& root) { CourseBuilder::build(w, root, *shared); });
        ++count;
    }
    return count;
}

}  // namespace hoyo

#pragma once

#include <filesystem>

namespace hoyo {

class World;

// Registers every course file of a folder as the resource "Prefabs/Niveles/P<level>".
// A file that cannot be read is an error line naming it; its level stays without a course.
// Returns how many courses were registered.
int registerCourses(World& world, const std::filesystem::path& folder);

}  // namespace hoyo

#pragma once

#include <filesystem>

namespace hoyo {

class World;

// Registers every course file of a folder as the resource "Prefabs/Niveles/P<level>".
// A file that cannot be read is an error line naming it (CourseFile::loadFolder); its level
// stays without a course, and the play scene goes back to the level grid (a headless run
// ends).
// Returns how many courses were registered.
int registerCourses(World& world, const std::filesystem::path& folder);

}  // namespace hoyo

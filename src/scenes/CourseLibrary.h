#pragma once

#include <filesystem>

namespace hoyo {

class World;

// Registers every course file of a folder as the resource "Prefabs/Niveles/P<level>".
// The files are read and checked on a worker thread, so the first frame does not wait for
// them (checking the sixty shipped courses is most of a headless start); the resources are
// added at the first lookup of any resource, which waits for the worker if it is not done.
// A file that cannot be read is an error line naming it (CourseFile::load), given then, in
// file name order; its level stays without a course, and the play scene goes back to the
// level grid (a headless run ends). A file giving a level that an earlier file (in name
// order) gave is an error line too. A run that ends without looking anything up stops the
// worker after the file it is reading.
void registerCourses(World& world, const std::filesystem::path& folder);

}  // namespace hoyo

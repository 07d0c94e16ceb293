/*
 * Fills a temporary folder with course files, registers it with a world and checks which course
 * prefabs exist and what is logged. Registering says nothing; the first lookup of a course path
 * brings out the errors, and later lookups don't repeat them. Valid files are copies of one
 * shipped course with another level number, so a course's path follows from its level and not from
 * its file name.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "scenes/CourseLibrary.h"

namespace hoyo::test {
namespace {

// A folder of course files made from the shipped level 1, removed with the fixture.
class CourseLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream in(std::string(HOYO_SOURCE_DIR) + "/assets/courses/P1.json");
        // Parsing throws if the shipped course is missing or malformed, which fails the test here.
        course_ = nlohmann::json::parse(in);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The temporary stream is closed at the end of the statement, so the file is complete before
    // anything reads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    void course(const std::string& name, int level) {
        nlohmann::json c = course_;
        c["level"] = level;
        write(name, c.dump());
    }
    int errors(const LogCapture& log) const { return log.count("error"); }

    // The process id keeps test processes running at the same time out of each other's folders.
    std::filesystem::path dir_ = std::filesystem::temp_directory_path() / ("hoyo-courses-" + std::to_string(getpid()));
    nlohmann::json course_;
};

TEST_F(CourseLibrary, TheFilesAreOnTheShelfAtTheFirstCourseLookupWithTheirLinesInNameOrder) {
    course("A.json", 1);
    course("B.json", 2);
    course("C.json", 1);  // level 1 again
    write("D.json", "{ not json");
    write("notes.txt", "not a course");
    LogCapture log;
    World world;
    registerCourses(world, dir_);
    // A path that isn't a course's must not set off the reading of the folder; the error count
    // below is still 0 after it.
    EXPECT_FALSE(world.resources().has("Prefabs/Dialogs/Nothing")) << "another resource";
    EXPECT_EQ(errors(log), 0) << "nothing is said before a course is looked up";

    EXPECT_TRUE(world.resources().has("Prefabs/Niveles/P1"));
    EXPECT_TRUE(world.resources().has("Prefabs/Niveles/P2"));
    EXPECT_FALSE(world.resources().has("Prefabs/Niveles/P3"));
    auto lines = log.lines();
    // One error for the repeated level in C.json and one for the broken D.json. notes.txt gets
    // none, as it isn't a course file.
    ASSERT_EQ(errors(log), 2);
    std::string duplicate, broken;
    std::size_t duplicateAt = 0, brokenAt = 0;
    // The positions are kept as well as the texts, because the order of the two lines is checked
    // too.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("is already given by") != std::string::npos) duplicate = lines[i], duplicateAt = i;
        if (lines[i].find("D.json") != std::string::npos) broken = lines[i], brokenAt = i;
    }
    EXPECT_LT(duplicateAt, brokenAt) << "C.json's line before D.json's";
    EXPECT_NE(duplicate.find((dir_ / "C.json").string()), std::string::npos) << duplicate;
    EXPECT_NE(duplicate.find((dir_ / "A.json").string()), std::string::npos) << "the first file keeps the level";
    EXPECT_NE(broken, "") << "the broken file is named";

    GameObject* played = world.instantiate("Prefabs/Niveles/P2");
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->name(), "P2(Clone)");
    EXPECT_FALSE(played->children().empty()) << "the course is built from its file";
    // The result doesn't matter here: the lookup is repeated to see whether it logs again.
    world.resources().has("Prefabs/Niveles/P1");
    EXPECT_EQ(errors(log), 2) << "the lines are given once";
}

TEST_F(CourseLibrary, AFolderThatCannotBeReadIsAnErrorLineAndNoCourses) {
    LogCapture log;
    World world;
    // This subfolder is not created. Registering it must still succeed, with the error coming at
    // the lookup.
    registerCourses(world, dir_ / "nowhere");
    EXPECT_FALSE(world.resources().has("Prefabs/Niveles/P1"));
    EXPECT_TRUE(log.contains("the course folder " + (dir_ / "nowhere").string() + " cannot be read"));
}

}  // namespace
}  // namespace hoyo::test

/*
 * Checks the course reader and the geometry builder on both sides of their limits. Bad texts,
 * mostly made by changing one good course, must each be refused with an error that names the file
 * and the member, while courses at the limits must parse and build sound meshes. The builder is
 * also fed data directly, without the reader, and must report a problem while its floor and walls
 * stay sound. The last tests load whole folders: a temporary one mixing good files with bad
 * entries, one that does not exist, and the shipped courses, with the log captured to check the
 * error lines.
 */
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "courses/CourseFile.h"
#include "courses/CourseGeometry.h"
#include "courses/LargestCourse.h"
#include "platform/engine/Log.h"

namespace hoyo {
namespace {

using nlohmann::json;

// A good course with one of everything, broken one member at a time below.
const char* kGood = R"({
  "level": 3, "name": "base", "spawn": [0, 0, 0], "hole": [0, 0, 8],
  "pieces": [{"type": "flat", "from": [-1.5, -1.5], "to": [1.5, 10]}],
  "obstacles": [{"shape": "box", "at": [1, 0, 4], "size": [0.4, 0.3, 0.4]}],
  "water": [{"from": [2, 0], "to": [4, 4], "y": -0.35}],
  "openEdges": [{"from": [1.4, 0], "to": [1.6, 4]}]
})";

// kGood with `patch` merged in (RFC 7386: members replaced, null removes).
std::string patched(const json& patch) {
    // The merge goes into objects but replaces lists whole: a patch with "pieces" drops the base
    // piece, so a case that still needs a fairway must list one itself.
    json course = json::parse(kGood);
    course.merge_patch(patch);
    return course.dump();
}

// Goes through a vector so that the result is a list of n copies for any n, without relying on how
// the JSON library reads nested braces.
json many(std::size_t n, const json& entry) { return json(std::vector<json>(n, entry)); }

// Every float in the geometry is finite and every index names a vertex.
void expectSoundMesh(const MeshData& m, const std::string& what) {
    // An empty mesh passes both loops, so a caller that needs triangles must check for them
    // itself. A failed ASSERT here leaves only this helper; the calling test goes on.
    for (const glm::vec3& p : m.positions)
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << what;
    for (std::uint32_t i : m.indices) ASSERT_LT(i, m.positions.size()) << what;
}

// One row of the table: the text to parse and a part of the error it must give. The label only
// names the row when a check fails.
struct BadCourse {
    std::string label;
    std::string text;
    // Matched as a substring, so a row may give only the part that identifies the member and the
    // rule.
    std::string message;  // expected after "course bad.json: "
};

// Builds the rows at run time, since most of them are the good course with a patch. Each row
// should break one rule only; otherwise the error could come from another rule than the one the
// row is about.
std::vector<BadCourse> badCourses() {
    // Gives no "shape": the limits test below has this same form accepted, so rows that use it
    // fail for their own change and not for the missing member.
    const json obstacle = {{"at", {1, 0, 4}}, {"size", {0.4, 0.3, 0.4}}};
    const json box = {{"type", "flat"}, {"from", {-1.5, -1.5}}, {"to", {1.5, 10}}};
    // Merges the change into the plain obstacle and makes it the course's only one, which is why
    // the expected messages say "obstacle 1": entries are counted from 1.
    auto withObstacle = [&](const json& change) {
        json o = obstacle;
        o.merge_patch(change);
        return patched({{"obstacles", {o}}});
    };
    // Does the same for a piece. The base piece is a full fairway under the spawn and the hole, so
    // a change to another member leaves both on it.
    auto withPiece = [&](const json& change) {
        json p = box;
        p.merge_patch(change);
        return patched({{"pieces", {p}}});
    };
    std::string good = kGood;
    // Edits the text itself, for values such as 1e400 or NaN that a JSON object could not carry
    // through to the output. The searched text must occur in kGood with the same spacing; if it is
    // not found, replace throws std::out_of_range.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Some rows sit just past a limit. The hole at x = 1.3 is 0.2 from the side at 1.5, less than
    // the 0.5 required. From z = -1.5 to 99.5 is 101 units. A fairway of 70 by 70 has acceptable
    // sides but covers 4900 square units, and two waters of 50 by 50 add up to 5000. The 20000
    // obstacles take about 36 bytes each, some 720000 in all, so the size limit answers before the
    // count does. The spaces after the good course are valid JSON, so only the file's size can
    // refuse it.
    return {
        // Where the geometry used to index outside its grid.
        {"hole far outside the grid", patched({{"hole", {50, 0, 50}}}), "\"hole\" must lie on the fairway, at least 0.5"},
        {"hole past the far end", patched({{"hole", {0, 0, 10.4}}}), "\"hole\" must lie on the fairway"},
        {"hole too near the side", patched({{"hole", {1.3, 0, 8}}}), "\"hole\" must lie on the fairway"},
        {"spawn off the fairway", patched({{"spawn", {5, 0, 0}}}), "\"spawn\" must lie on the fairway"},
        // Obstacle sizes, which used to abort in the mesh builder.
        {"size 0", withObstacle({{"size", {0, 0.3, 0.4}}}), "obstacle 1: \"size\" must hold numbers from 0.01 to 20"},
        {"size negative", withObstacle({{"size", {0.4, -1, 0.4}}}), "obstacle 1: \"size\" must hold numbers from 0.01"},
        {"size 1e39", withObstacle({{"size", {0.4, 0.3, 1e39}}}), "obstacle 1: \"size\" must hold numbers from 0.01"},
        {"size 21", withObstacle({{"size", {21, 0.3, 0.4}}}), "obstacle 1: \"size\" must hold numbers from 0.01"},
        {"yaw 1e39", withObstacle({{"yaw", 1e39}}), "obstacle 1: \"yaw\" must be a number from -360 to 360"},
        // Coordinates, which used to end in std::length_error or a float cast overflow.
        {"obstacle at -1e10", withObstacle({{"at", {-1e10, 0, 4}}}), "obstacle 1: \"at\" must hold numbers from -200 to 200"},
        {"piece to 1e39", withPiece({{"to", {1e39, 10}}}), "piece 1: \"to\" must hold numbers from -200 to 200"},
        {"spawn at -1e10", patched({{"spawn", {-1e10, 0, 0}}}), "\"spawn\" must hold numbers from -200 to 200"},
        {"hole height 1e39", patched({{"hole", {0, 1e39, 8}}}), "\"hole\" must hold numbers from -200 to 200"},
        {"piece height -1e10", withPiece({{"y", -1e10}}), "piece 1: \"y\" must be a number from -200 to 200"},
        {"water at 1e39", patched({{"water", {{{"from", {2, 0}}, {"to", {4, 1e39}}}}}}), "water 1: \"to\" must hold numbers"},
        {"number beyond double", replaced("\"y\": -0.35", "\"y\": -1e400"), "number overflow parsing '-1e400'"},
        {"gradient 100", withPiece({{"type", "slope"}, {"gradient", {100, 0}}}), "piece 1: \"gradient\" must hold numbers from -2 to 2"},
        {"curve radius 1e39",
         patched({{"pieces", {box, {{"type", "curve"}, {"centre", {0, 0}}, {"r0", 0}, {"r1", 1e39}}}}}),
         "piece 2: \"r1\" must be a number from 0 to 50"},
        {"curve over 360 degrees",
         patched({{"pieces", {box, {{"type", "curve"}, {"centre", {0, 0}}, {"r0", 0}, {"r1", 2}, {"a0", 10}, {"a1", 400}}}}}),
         "piece 2: a curve needs a0 < a1 <= a0 + 360"},
        {"wall height 0", patched({{"wallHeight", 0}}), "\"wallHeight\" must be a number from 0.01 to 5"},
        // Levels: checked as a whole number in range before it becomes an int.
        {"level 51111111111", patched({{"level", 51111111111LL}}), "\"level\" must be a whole number from 1 to 60"},
        {"level beyond double", replaced("\"level\": 3", "\"level\": 1e400"), "number overflow parsing '1e400'"},
        {"level 0", patched({{"level", 0}}), "\"level\" must be a whole number from 1 to 60"},
        {"level 61", patched({{"level", 61}}), "\"level\" must be a whole number from 1 to 60"},
        {"level 2.5", patched({{"level", 2.5}}), "\"level\" must be a whole number from 1 to 60"},
        {"level as text", patched({{"level", "3"}}), "\"level\" must be a whole number from 1 to 60"},
        {"level NaN", replaced("\"level\": 3", "\"level\": NaN"), "it is not valid JSON"},
        {"level missing", patched({{"level", nullptr}}), "\"level\" is missing"},
        {"scenery 1e10", patched({{"scenery", 1e10}}), "\"scenery\" must be a whole number from 1 to 4"},
        // Sizes and counts that used to take seconds and gigabytes.
        {"fairway 1000 x 1000", withPiece({{"from", {-500, -500}}, {"to", {500, 500}}}), "piece 1: \"from\" must hold numbers from -200"},
        {"fairway 300 x 300", withPiece({{"from", {-150, -150}}, {"to", {150, 150}}}), "\"pieces\" span 300 by 300 units"},
        {"fairway 101 long", withPiece({{"from", {-1.5, -1.5}}, {"to", {1.5, 99.5}}}), "\"pieces\" span 3 by 101 units"},
        {"fairway 70 x 70", withPiece({{"from", {-35, -35}}, {"to", {35, 35}}}), "square units"},
        {"pieces 65", patched({{"pieces", many(65, box)}}), "\"pieces\" holds 65 entries; at most 64"},
        {"obstacles 101", patched({{"obstacles", many(101, obstacle)}}), "\"obstacles\" holds 101 entries; at most 100"},
        {"obstacles 20000, a file too large", patched({{"obstacles", many(20000, obstacle)}}), "it is larger than"},
        {"water 17", patched({{"water", many(17, {{"from", {2, 0}}, {"to", {3, 1}}})}}), "\"water\" holds 17 entries; at most 16"},
        {"water area", patched({{"water", many(2, {{"from", {0, 0}}, {"to", {50, 50}}})}}), "\"water\" covers 5000 square units"},
        {"open edges 33", patched({{"openEdges", many(33, {{"from", {0, 0}}, {"to", {1, 1}}})}}), "\"openEdges\" holds 33 entries"},
        {"file over 256 KiB", good + std::string(CourseFile::kMaxBytes, ' '), "it is larger than 262144 bytes"},
        {"nested too deep", patched({{"extra", json::parse(std::string(40, '[') + std::string(40, ']'))}}), "nested deeper than 32"},
        {"name too long", patched({{"name", std::string(201, 'x')}}), "\"name\" must be at most 200 bytes"},
        // Members of the wrong type name the member, not the JSON library's type names.
        {"not an object", "[1, 2]", "the file must hold one JSON object"},
        {"pieces an object", patched({{"pieces", {{"type", "flat"}}}}), "\"pieces\" must list at least one piece"},
        {"obstacles a number", patched({{"obstacles", 3}}), "\"obstacles\" must be a list"},
        {"obstacle a number", patched({{"obstacles", {5}}}), "obstacle 1: it must be an object"},
        {"piece a string", patched({{"pieces", {"flat"}}}), "piece 1: it must be an object"},
        {"name a number", patched({{"name", 5}}), "\"name\" must be a string"},
        {"type missing", withPiece({{"type", nullptr}}), "piece 1: \"type\" is missing"},
        {"type a number", withPiece({{"type", 1}}), "piece 1: \"type\" must be a string"},
        {"axis a number", withPiece({{"type", "ramp"}, {"y1", 1}, {"axis", 1}}), "piece 1: \"axis\" must be a string"},
        {"reverse a string", withPiece({{"reverse", "yes"}}), "piece 1: \"reverse\" must be true or false"},
        {"shape a number", withObstacle({{"shape", 7}}), "obstacle 1: \"shape\" must be a string"},
        {"colour unknown", withObstacle({{"colour", "pink"}}), "obstacle 1: \"colour\" must be wood, stone"},
        {"water height as text", patched({{"water", {{{"from", {2, 0}}, {"to", {4, 4}}, {"y", "low"}}}}}), "water 1: \"y\" must be a number"},
        {"open edge without to", patched({{"openEdges", {{{"from", {0, 0}}}}}}), "open edge 1: \"to\" is missing"},
        {"spawn of strings", patched({{"spawn", {"0", "0", "0"}}}), "\"spawn\" must hold numbers from -200 to 200"},
    };
}

// Runs every row even after a failure, since the checks in the loop are EXPECTs; the label tells
// which row broke.
TEST(CourseFile, EveryBadCourseIsAnErrorNamingTheFileAndTheMember) {
    std::string error;
    // The unpatched course must parse first: if it were bad itself, the rows could be refused for
    // a reason that has nothing to do with their change.
    ASSERT_TRUE(CourseFile::parse(kGood, "bad.json", error)) << error;
    for (const BadCourse& c : badCourses()) {
        // Cleared so that a message left by the row before cannot satisfy this one.
        error.clear();
        EXPECT_FALSE(CourseFile::parse(c.text, "bad.json", error).has_value()) << c.label;
        // Searching backwards from position 0 can only match at the start, so this asks whether
        // the error begins with the file's name.
        EXPECT_EQ(error.rfind("course bad.json: ", 0), 0u) << c.label << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.label << ": " << error;
    }
}

// The counterpart of the bad rows: a limit made too strict by mistake fails here, and a course
// that is accepted must also build.
TEST(CourseFile, CoursesAtTheLimitsAreAcceptedAndBuildCleanly) {
    // Each number sits at an end of its range or inside it: positions at 200 and -200, sizes 20
    // and 0.01, yaw -360.
    const json obstacle = {{"at", {200, -200, 4}}, {"size", {20, 0.01, 0.4}}, {"yaw", -360}};
    struct Case {
        const char* label;
        std::string text;
    };
    // The wide fairway runs from z = -1.5 to 39.46, which is 40.96 units, so it covers 100 x 40.96
    // = 4096 square units. The level 60.0 is a whole number written as a float and must count as
    // one.
    const Case cases[] = {
        {"level 60 given as 60.0", patched({{"level", 60.0}})},
        {"a whole fairway of 100 x 40.96", patched({{"pieces", {{{"type", "flat"}, {"from", {-50, -1.5}}, {"to", {50, 39.46}}}}}})},
        {"100 obstacles at the edges of every range", patched({{"obstacles", many(100, obstacle)}})},
        {"the heaviest floor", test::largestCourse(test::LargestCourse::Cells)},
        {"the longest outline", test::largestCourse(test::LargestCourse::Outline)},
    };
    for (const Case& c : cases) {
        std::string error;
        auto course = CourseFile::parse(c.text, "edge.json", error);
        ASSERT_TRUE(course.has_value()) << c.label << ": " << error;
        CourseGeometry g(*course);
        // The message is evaluated only when the check fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(g.problems().empty()) << c.label << ": " << g.problems().front();
        // Needed beside the mesh check, which an empty floor would pass.
        EXPECT_FALSE(g.floor().indices.empty()) << c.label;
        expectSoundMesh(g.floor(), c.label);
        expectSoundMesh(g.walls(), c.label);
        expectSoundMesh(g.cup(), c.label);
    }
}

// The builder is safe on its own, whatever made the data: a course the reader would refuse
// still never reads or writes outside the grid.
TEST(CourseGeometry, DataTheReaderWouldRefuseBuildsWithProblemsNotFaults) {
    // The data is filled in by hand and goes straight to the builder, so none of the reader's
    // range checks stand in front of it.
    CoursePiece flat;
    flat.min = {-1.5f, -1.5f};
    flat.max = {1.5f, 10.0f};
    struct Case {
        const char* label;
        glm::vec3 hole;
        std::vector<CoursePiece> pieces;
        const char* problem;
    };
    // Finite but enormous: a grid sized from these corners without a limit would need far too many
    // cells.
    CoursePiece huge = flat;
    huge.max = {1e6f, 1e6f};
    CoursePiece infinite = flat;
    infinite.max.x = std::numeric_limits<float>::infinity();
    // Comparisons with NaN are false, so a range check written as a comparison can let it through;
    // it needs a test of its own.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The hole at z = 10.6 lies just past the fairway's end at 10, while the one at 50 is far
    // away: a near miss and a wide one must give the same problem.
    const Case cases[] = {
        {"hole far outside the grid", {50, 0, 50}, {flat}, "the hole must lie on the fairway"},
        {"hole just past the grid's last corner", {0, 0, 10.6f}, {flat}, "the hole must lie on the fairway"},
        {"no pieces", {0, 0, 8}, {}, "no fairway"},
        {"a fairway of 1e6 units", {0, 0, 8}, {huge}, "too large"},
        {"an infinite piece", {0, 0, 8}, {infinite}, "not a finite position"},
        {"a hole that is not a number", {nan, 0, 8}, {flat}, "not a finite position"},
        {"a hole at 1e30", {1e30f, 0, 8}, {flat}, "too large"},
    };
    for (const Case& c : cases) {
        CourseData course;
        course.hole = c.hole;
        course.pieces = c.pieces;
        CourseGeometry g(course);
        // An ASSERT, because the next line reads the first problem and must not do so on an empty
        // list.
        ASSERT_FALSE(g.problems().empty()) << c.label;
        // Only the first problem is compared, so the order in which the builder reports problems
        // matters here.
        EXPECT_NE(g.problems().front().find(c.problem), std::string::npos) << c.label << ": " << g.problems().front();
        // Having reported a problem, the builder must still leave meshes that can be read: empty
        // ones pass, but a bad index or a non-finite position does not.
        expectSoundMesh(g.floor(), c.label);
        expectSoundMesh(g.walls(), c.label);
    }
}

// A temporary course folder.
class CourseFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X's in place, so it needs a writable string, and
        // that string is the folder's path afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "hoyo-courses-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    // Runs after a failed test too, so the pipes and folders made there do not stay behind.
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // The stream is a temporary that closes at the end of the statement, so the text is written
    // out before a test loads the folder.
    void write(const std::string& name, const std::string& text) const { std::ofstream(dir_ / name) << text; }

    std::filesystem::path dir_;
};

// Keeps the order of the loaded courses, so a test can check that order or sort it away.
std::vector<int> levelsOf(const std::vector<CourseData>& courses) {
    std::vector<int> levels;
    for (const CourseData& c : courses) levels.push_back(c.level);
    return levels;
}

// Puts good files beside each kind of bad entry. If the loader did open a pipe, this test would
// hang, not fail.
TEST_F(CourseFolder, ANamedPipeOrAFolderIsSkippedWithAnErrorAndTheOthersLoad) {
    for (int level : {1, 2}) write("P" + std::to_string(level) + ".json", patched({{"level", level}}));
    // Opening a pipe for reading waits for a writer: nothing may open these.
    ASSERT_EQ(mkfifo((dir_ / "P3.json").c_str(), 0600), 0);
    // A pipe without the .json ending: it must be passed over silently, unlike P3.json, which is
    // reported.
    ASSERT_EQ(mkfifo((dir_ / "notes").c_str(), 0600), 0);
    std::filesystem::create_directory(dir_ / "P4.json");
    write("P5.json", patched({{"level", 5}, {"hole", {50, 0, 50}}}));
    // The file is named P6 but gives level 2, which P2.json already holds. The first file keeps
    // the level and this one is refused.
    write("P6.json", patched({{"level", 2}}));
    write("readme.txt", "not a course");

    // Must exist before the folder is loaded, or the error lines would not be captured.
    LogCapture log;
    std::vector<CourseData> courses = CourseFile::loadFolder(dir_);
    // Compared without sorting, so the loader must also return the levels in this order.
    EXPECT_EQ(levelsOf(courses), (std::vector<int>{1, 2}));
    const std::string folder = dir_.string();
    EXPECT_TRUE(log.contains("course " + folder + "/P3.json: it is not a regular file"));
    EXPECT_TRUE(log.contains("course " + folder + "/P4.json: it is not a regular file"));
    EXPECT_TRUE(log.contains("course " + folder + "/P5.json: \"hole\" must lie on the fairway"));
    EXPECT_TRUE(log.contains("course " + folder + "/P6.json: \"level\" 2 is already given by " + folder + "/P2.json"));
    // One line each for P3 to P6. The count would rise if "notes" or readme.txt were reported as
    // well.
    EXPECT_EQ(log.count("error: "), 4) << "only the four bad course files: " << log.lines().size() << " lines";
}

// The loader must give an empty list and a log line, so a missing folder does not stop the caller.
TEST_F(CourseFolder, AMissingFolderIsOneErrorLine) {
    LogCapture log;
    EXPECT_TRUE(CourseFile::loadFolder(dir_ / "nowhere").empty());
    EXPECT_TRUE(log.contains("the course folder " + (dir_ / "nowhere").string() + " cannot be read"));
}

// Every shipped file loads, each the level its name gives, levels 1 to 5 among them.
TEST(ShippedCourses, TheFolderLoadsEveryFileWithoutAnError) {
    // Captures the log from before the load, because a refused file shows up there as an error
    // line.
    LogCapture log;
    const std::filesystem::path folder = std::string(HOYO_SOURCE_DIR) + "/assets/courses";
    std::vector<CourseData> courses = CourseFile::loadFolder(folder);
    // Collects the levels that the file names promise: "P12.json" has the stem "P12", and dropping
    // its first letter leaves 12. A .json file whose name has no number after that letter makes
    // stoi throw and fails the test.
    std::vector<int> named;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".json") named.push_back(std::stoi(entry.path().stem().string().substr(1)));
    std::vector<int> levels = levelsOf(courses);
    // Folder iteration has no fixed order, so both lists are sorted before they are compared.
    // Equal lists then mean that no file was skipped and that no level is missing or given twice.
    std::sort(levels.begin(), levels.end());
    std::sort(named.begin(), named.end());
    EXPECT_EQ(levels, named);
    // Guards against an empty or thinned-out folder, where the two lists would still agree with
    // each other.
    for (int level : {1, 2, 3, 4, 5}) EXPECT_TRUE(std::count(levels.begin(), levels.end(), level)) << level;
    EXPECT_EQ(log.count("error: "), 0);
}

}  // namespace
}  // namespace hoyo

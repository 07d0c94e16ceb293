#include <string>

#include <gtest/gtest.h>

#include "courses/CourseFile.h"

namespace hoyo {
namespace {

// A valid course with room for one more member: `extra` is spliced in after the pieces.
std::string course(const std::string& extra) {
    return R"({"level": 1, "spawn": [0, 0, 0], "hole": [0, 0, 8],
               "pieces": [{"type": "flat", "from": [-2, -2], "to": [2, 10]}])" +
           (extra.empty() ? std::string() : ", " + extra) + "}";
}

// Each member's bad values are refused with the file and the member named.
TEST(CourseMembers, BadValuesAreRefusedNamingTheMember) {
    struct Case {
        const char* extra;
        const char* message;
    };
    const Case cases[] = {
        {R"("surfaces": {})", "\"surfaces\" must be a list"},
        {R"("surfaces": [{"type": "mud", "from": [0, 0], "to": [1, 1]}])",
         "surface 1: unknown surface type \"mud\"; it must be sand, rough or ice"},
        {R"("surfaces": [{"from": [0, 0], "to": [1, 1]}])", "surface 1: \"type\" is missing"},
        {R"("surfaces": [{"type": 3, "from": [0, 0], "to": [1, 1]}])", "surface 1: \"type\" must be a string"},
        {R"("surfaces": [{"type": "ice", "from": [0, 0], "to": [0, 1]}])", "surface 1: an area has no extent"},
        {R"("surfaces": [{"type": "ice", "from": [0, 0], "to": [1, 1]}, {"type": "sand", "to": [1, 1]}])",
         "surface 2: \"from\" is missing"},
        {R"("surfaces": [{"type": "ice", "from": [0, 0], "to": [1, 900]}])",
         "surface 1: \"to\" must hold numbers from -200 to 200"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(CourseFile::parse(course(c.extra), "P9.json", error).has_value()) << c.extra;
        EXPECT_EQ(error.rfind("course P9.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(CourseMembers, GoodValuesAreRead) {
    std::string error;
    auto c = CourseFile::parse(course(R"("surfaces": [{"type": "sand", "from": [1, 4], "to": [-1, 2]},
                                                      {"type": "rough", "from": [-2, 0], "to": [2, 9]},
                                                      {"type": "ice", "from": [0, 0], "to": [1, 1]}])"),
                               "P9.json", error);
    ASSERT_TRUE(c.has_value()) << error;
    ASSERT_EQ(c->surfaces.size(), 3u);
    EXPECT_EQ(c->surfaces[0].type, CourseSurface::Type::Sand);
    EXPECT_EQ(c->surfaces[0].min, glm::vec2(-1, 2));
    EXPECT_EQ(c->surfaces[0].max, glm::vec2(1, 4));
    EXPECT_EQ(c->surfaces[1].type, CourseSurface::Type::Rough);
    EXPECT_EQ(c->surfaces[2].type, CourseSurface::Type::Ice);
}

}  // namespace
}  // namespace hoyo

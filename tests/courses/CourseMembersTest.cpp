/*
 * Checks the course reader alone, with no geometry built: which texts it refuses, what the error
 * says, and which values and defaults end up in CourseData. The refusal tests run tables of cases,
 * each put into an otherwise valid course, so the member under test is what causes the error.
 * Heights where pieces meet get a table of their own, because there the pieces change as well as
 * the drops. The last test reads good members and compares the fields one by one.
 */
#include <string>

#include <gtest/gtest.h>

#include "courses/CourseFile.h"

namespace hoyo {
namespace {

// A valid course with room for one more member: `extra` is spliced in after the pieces.
std::string course(const std::string& extra) {
    // The fairway is flat at height 0, with x from -2 to 2 and z from -2 to 10; the decor cases
    // depend on those limits. JSON allows no trailing comma, so the separator is added only when
    // there is something after it, and an empty `extra` leaves a plain course.
    return R"({"level": 1, "spawn": [0, 0, 0], "hole": [0, 0, 8],
               "pieces": [{"type": "flat", "from": [-2, -2], "to": [2, 10]}])" +
           (extra.empty() ? std::string() : ", " + extra) + "}";
}

// Each member's bad values are refused with the file and the member named.
TEST(CourseMembers, BadValuesAreRefusedNamingTheMember) {
    struct Case {
        // A whole member with its key, such as "drops": [1], ready to follow the comma that
        // course() adds.
        const char* extra;
        // Looked for anywhere in the error, so it may be just a part of it: the second tunnel case
        // leaves out the widths that the first one spells out.
        const char* message;
    };
    // Entries are counted from 1 and the first bad one is named, so a good surface followed by one
    // without "from" gives "surface 2". A period meets two rules: -61 is outside -60 to 60, while
    // 0.2 is inside that range but shorter than 0.5 seconds. The arc of r 0.2 is refused because
    // its thickness of 0.5 is more than 2 * 0.2 = 0.4. The rock at (2, 10) is on the very corner
    // of the fairway, and the border counts as fairway. A drop from z = 4.9 to 4.9 has no depth,
    // so it is no area.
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
        {R"("movers": [{"kind": "seesaw", "at": [0, 0, 3], "size": [1, 1, 1]}])",
         "mover 1: unknown mover kind \"seesaw\"; it must be spinner, slider, windmill or pendulum"},
        {R"("movers": [{"at": [0, 0, 3], "size": [1, 1, 1]}])", "mover 1: \"kind\" is missing"},
        {R"("movers": [{"kind": "spinner", "size": [1, 1, 1]}])", "mover 1: \"at\" is missing"},
        {R"("movers": [{"kind": "spinner", "at": [0, 0, 3], "size": [1, 0, 1]}])",
         "mover 1: \"size\" must hold numbers from 0.01 to 20"},
        {R"("movers": [{"kind": "spinner", "at": [0, 0, 3], "size": [1, 1, 1], "period": 0.2}])",
         "mover 1: \"period\" must be from 0.5 to 60 seconds"},
        {R"("movers": [{"kind": "spinner", "at": [0, 0, 3], "size": [1, 1, 1], "period": -61}])",
         "mover 1: \"period\" must be a number from -60 to 60"},
        {R"("movers": [{"kind": "spinner", "at": [0, 0, 3], "size": [1, 1, 1], "phase": 1.5}])",
         "mover 1: \"phase\" must be a number from 0 to 1"},
        {R"("movers": [{"kind": "spinner", "at": [0, 0, 3], "size": [1, 1, 1], "colour": "green"}])",
         "mover 1: \"colour\" must be wood, stone, red, white, blue or sand"},
        {R"("movers": [{"kind": "slider", "at": [0, 0, 3], "size": [1, 1, 1]}])", "mover 1: \"travel\" is missing"},
        {R"("movers": [{"kind": "windmill", "at": [0, 1, 3], "size": [1, 1, 1], "blades": 7}])",
         "mover 1: \"blades\" must be a whole number from 2 to 6"},
        {R"("movers": [{"kind": "windmill", "at": [0, 1, 3], "size": [1, 1, 1], "blades": 2.5}])",
         "mover 1: \"blades\" must be a whole number from 2 to 6"},
        {R"("movers": [{"kind": "pendulum", "at": [0, 2, 3], "size": [1, 1, 1], "swing": 120}])",
         "mover 1: \"swing\" must be a number from 0 to 90"},
        {R"("movers": [{"kind": "pendulum", "at": [0, 2, 3], "size": [1, 1, 1], "length": "long"}])",
         "mover 1: \"length\" must be a number from 0 to 20"},
        {R"("obstacles": [{"shape": "star", "at": [0, 0, 3], "size": [1, 1, 1]}])",
         "obstacle 1: unknown obstacle shape \"star\"; it must be box, cylinder, bumper, arc or tunnel"},
        {R"("obstacles": [{"shape": "bumper", "at": [0, 0, 3], "size": [1, 1, 1], "bounce": 2}])",
         "obstacle 1: \"bounce\" must be a number from 0 to 1.5"},
        {R"("obstacles": [{"shape": "box", "at": [0, 0, 3], "size": [1, 1, 1], "bounce": "high"}])",
         "obstacle 1: \"bounce\" must be a number from 0 to 1.5"},
        {R"("obstacles": [{"shape": "arc", "r": 2}])", "obstacle 1: \"centre\" is missing"},
        {R"("obstacles": [{"shape": "arc", "centre": [0, 3]}])", "obstacle 1: \"r\" is missing"},
        {R"("obstacles": [{"shape": "arc", "centre": [0, 3], "r": 2, "a0": 90, "a1": 45}])",
         "obstacle 1: an arc needs a0 < a1 <= a0 + 360"},
        {R"("obstacles": [{"shape": "arc", "centre": [0, 3], "r": 0.2, "thickness": 0.5}])",
         "obstacle 1: an arc's \"thickness\" must be less than twice its \"r\""},
        {R"("obstacles": [{"shape": "arc", "centre": [0, 3], "r": 2, "height": 0}])",
         "obstacle 1: \"height\" must be a number from 0.01 to 20"},
        {R"("obstacles": [{"shape": "tunnel", "at": [0, 0, 3], "size": [0.2, 1, 2]}])",
         "obstacle 1: a tunnel's \"size\" must leave the ball room: a width of at least 0.3 and a height of at least 0.25"},
        {R"("obstacles": [{"shape": "tunnel", "at": [0, 0, 3], "size": [1, 0.2, 2]}])",
         "obstacle 1: a tunnel's \"size\" must leave the ball room"},
        {R"("decor": [{"kind": "statue", "at": [5, 0, 0]}])",
         "decor 1: unknown decor kind \"statue\"; it must be one of tree, pine, bush"},
        {R"("decor": [{"at": [5, 0, 0]}])", "decor 1: \"kind\" is missing"},
        {R"("decor": [{"kind": "tree"}])", "decor 1: \"at\" is missing"},
        {R"("decor": [{"kind": "tree", "at": [5, 0, 0]}, {"kind": "rock", "at": [1, 0, 4]}])",
         "decor 2: \"at\" must lie off the fairway"},
        {R"("decor": [{"kind": "rock", "at": [2, 0, 10]}])", "decor 1: \"at\" must lie off the fairway"},
        {R"("decor": [{"kind": "tree", "at": [5, 0, 0], "size": 0.05}])",
         "decor 1: \"size\" must be a number from 0.1 to 10"},
        {R"("decor": [{"kind": "tree", "at": [5, 0, 0], "yaw": 400}])",
         "decor 1: \"yaw\" must be a number from -360 to 360"},
        {R"("decor": {"kind": "tree"})", "\"decor\" must be a list"},
        {R"("drops": [{"from": [-2, 4.9], "to": [2, 4.9]}])", "drop 1: an area has no extent"},
        {R"("drops": [{"from": [-2, 4.9]}])", "drop 1: \"to\" is missing"},
        {R"("drops": [1])", "drop 1: it must be an object"},
    };
    // The checks in the loop are EXPECTs, so one wrong message doesn't hide the cases after it;
    // each failure prints the text or the error it came from.
    for (const Case& c : cases) {
        std::string error;
        // The name only labels the error. It needn't agree with the level: the good texts further
        // down are read as P9.json although they say level 1.
        EXPECT_FALSE(CourseFile::parse(course(c.extra), "P9.json", error).has_value()) << c.extra;
        EXPECT_EQ(error.rfind("course P9.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Pieces that meet agree on their height there, unless a drop is listed over the edge.
TEST(CourseMembers, PiecesMeetAtOneHeightExceptAlongADrop) {
    struct Case {
        // The entries without the list's brackets, which are added below; `drops` brings its own.
        const char* pieces;
        const char* drops;
        const char* message;  // none: read
    };
    // The second flat is 0.4 higher, and they share the edge from (-2, 10) to (2, 10).
    const char* tiers = R"({"type": "flat", "from": [-2, -2], "to": [2, 10]},
                           {"type": "flat", "from": [-2, 10], "to": [2, 12], "y": 0.4})";
    // The ramp is at 0 where it meets the first flat, at z = 10, and at 0.4 where it meets the
    // second, at z = 11, so both joins agree and no drop is needed.
    const char* ramped = R"({"type": "flat", "from": [-2, -2], "to": [2, 10]},
                            {"type": "ramp", "from": [-2, 10], "to": [2, 11], "y": 0, "y1": 0.4},
                            {"type": "flat", "from": [-2, 11], "to": [2, 12], "y": 0.4})";
    // The second flat lies beside the first, 0.2 higher, and they share the edge x = 2 from z = -2
    // to 2.
    const char* side = R"({"type": "flat", "from": [-2, -2], "to": [2, 10]},
                          {"type": "flat", "from": [2, -2], "to": [4, 2], "y": 0.2})";
    // With no drop the tiers are refused at (-2, 10), the start of their edge. A drop that ends at
    // x = 1 covers that point but not the rest of the edge, and the error moves to (1.25, 10). In
    // the `side` case the drop lies at z = 10, away from the edge at x = 2, so it excuses nothing
    // there.
    const Case cases[] = {
        {tiers, "[]", "pieces 1 and 2 do not agree on their height at (-2, 10): 0 against 0.4; join them with a ramp or "
                      "list a drop there"},
        {tiers, R"([{"from": [-2, 9.9], "to": [2, 10.1]}])", nullptr},
        // A drop may stop short of the edge's ends by up to half a cell.
        {tiers, R"([{"from": [-1.9, 9.95], "to": [1.9, 10.05]}])", nullptr},
        {tiers, R"([{"from": [-2, 9.9], "to": [1, 10.1]}])", "pieces 1 and 2 do not agree on their height at (1.25, 10)"},
        {ramped, "[]", nullptr},
        {side, R"([{"from": [-2, 9.9], "to": [2, 10.1]}])", "pieces 1 and 2 do not agree on their height at (2, -2)"},
    };
    for (const Case& c : cases) {
        // Put together here because course() has fixed pieces of its own. The spawn and the hole
        // at z = 8 are on the first flat in each set of pieces.
        std::string text = std::string(R"({"level": 1, "spawn": [0, 0, 0], "hole": [0, 0, 8], "pieces": [)") + c.pieces +
                           R"(], "drops": )" + c.drops + "}";
        std::string error;
        bool read = CourseFile::parse(text, "P9.json", error).has_value();
        // A case without a message has to be read, and there is no error text to compare.
        if (!c.message) {
            EXPECT_TRUE(read) << error;
            continue;
        }
        EXPECT_FALSE(read) << c.pieces << " " << c.drops;
        // Prefix and message are searched for as one string, so the message must follow the file's
        // name directly.
        EXPECT_NE(error.find(std::string("course P9.json: ") + c.message), std::string::npos) << error;
    }
}

TEST(CourseMembers, GoodValuesAreRead) {
    std::string error;
    auto c = CourseFile::parse(course(R"("surfaces": [{"type": "sand", "from": [1, 4], "to": [-1, 2]},
                                                      {"type": "rough", "from": [-2, 0], "to": [2, 9]},
                                                      {"type": "ice", "from": [0, 0], "to": [1, 1]}])"),
                               "P9.json", error);
    // An ASSERT, because the lines below reach into the optional, which must not be done when it
    // is empty. The size checks do the same for the indexing.
    ASSERT_TRUE(c.has_value()) << error;
    ASSERT_EQ(c->surfaces.size(), 3u);
    EXPECT_EQ(c->surfaces[0].type, CourseSurface::Type::Sand);
    // The text gives the corners as (1, 4) and (-1, 2). They are sorted axis by axis, so min is
    // below max whichever way round an author writes them.
    EXPECT_EQ(c->surfaces[0].min, glm::vec2(-1, 2));
    EXPECT_EQ(c->surfaces[0].max, glm::vec2(1, 4));
    EXPECT_EQ(c->surfaces[1].type, CourseSurface::Type::Rough);
    EXPECT_EQ(c->surfaces[2].type, CourseSurface::Type::Ice);

    // Only the slider needs "travel"; the other three are read without it. What a mover leaves out
    // takes the default checked below.
    c = CourseFile::parse(course(R"("movers": [
        {"kind": "spinner", "at": [0, 0, 3], "size": [2, 0.3, 0.2]},
        {"kind": "slider", "at": [0, 0, 3], "size": [1, 1, 1], "travel": [2, -1], "period": -3, "phase": 0.25},
        {"kind": "windmill", "at": [0, 1, 3], "size": [1, 0.2, 0.1], "yaw": 90, "colour": "white"},
        {"kind": "pendulum", "at": [0, 2, 3], "size": [1, 1, 1], "length": 1.5, "swing": 30, "blades": 9}])"),
                          "P9.json", error);
    ASSERT_TRUE(c.has_value()) << error;
    ASSERT_EQ(c->movers.size(), 4u);
    EXPECT_EQ(c->movers[0].kind, CourseMover::Kind::Spinner);
    EXPECT_EQ(c->movers[0].period, 4.0f) << "the default period";
    EXPECT_EQ(c->movers[0].colour, "wood");
    EXPECT_EQ(c->movers[1].travel, glm::vec2(2, -1));
    // The sign is kept. The minimum of 0.5 seconds goes by the size of the number, or -3 would be
    // refused.
    EXPECT_EQ(c->movers[1].period, -3.0f);
    EXPECT_EQ(c->movers[1].phase, 0.25f);
    EXPECT_EQ(c->movers[2].blades, 4) << "the default blades";
    EXPECT_EQ(c->movers[2].yaw, 90.0f);
    EXPECT_EQ(c->movers[3].length, 1.5f);
    EXPECT_EQ(c->movers[3].swing, 30.0f);
    // The text gives the pendulum 9 blades, outside the 2 to 6 a windmill may have. It is read all
    // the same and the default stays, so the member is neither checked nor stored for other kinds.
    EXPECT_EQ(c->movers[3].blades, 4) << "blades belong to windmills only";

    // The tunnel's opening is 0.6 wide and 0.3 high, enough for the minimum of 0.3 by 0.25. The
    // arc has no "at" or "size" but a centre and a radius instead.
    c = CourseFile::parse(course(R"("obstacles": [
        {"shape": "bumper", "at": [0, 0, 3], "size": [0.5, 0.3, 0.5]},
        {"shape": "box", "at": [0, 0, 3], "size": [1, 1, 1], "bounce": 1.2},
        {"shape": "arc", "centre": [0, 3], "r": 2, "a0": 270, "a1": 450, "y": 0.5},
        {"shape": "tunnel", "at": [0, 0, 3], "size": [0.6, 0.3, 2], "yaw": 45}])"),
                          "P9.json", error);
    ASSERT_TRUE(c.has_value()) << error;
    ASSERT_EQ(c->obstacles.size(), 4u);
    EXPECT_EQ(c->obstacles[0].shape, CourseObstacle::Shape::Bumper);
    // An empty optional tells "not given" apart from any number a course may write, 0 included.
    EXPECT_FALSE(c->obstacles[0].bounce.has_value()) << "left to the builder: a bumper's own";
    // Comparing the optional with a number also proves it is set, as an empty one equals no
    // number.
    EXPECT_EQ(c->obstacles[1].bounce, 1.2f);
    EXPECT_EQ(c->obstacles[2].shape, CourseObstacle::Shape::Arc);
    EXPECT_EQ(c->obstacles[2].centre, glm::vec2(0, 3));
    // An arc may run past 360 as long as it is no more than one full turn: 270 < 450 <= 630. The
    // angle is stored as written, not brought back to 90.
    EXPECT_EQ(c->obstacles[2].a1, 450.0f);
    EXPECT_EQ(c->obstacles[2].y, 0.5f);
    // The arc in the text gives neither height nor thickness, so this and the next check are of
    // defaults.
    EXPECT_EQ(c->obstacles[2].height, 0.25f) << "the walls' height";
    EXPECT_EQ(c->obstacles[2].thickness, 0.12f) << "the walls' thickness";
    EXPECT_EQ(c->obstacles[3].shape, CourseObstacle::Shape::Tunnel);
    EXPECT_EQ(c->obstacles[3].colour, "stone");
}

}  // namespace
}  // namespace hoyo

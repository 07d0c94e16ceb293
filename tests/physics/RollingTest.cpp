/*
 * Putts a ball along several headings on box and mesh floors and checks, frame by frame, that its
 * velocity stays on the line of the impulse. The ball first settles for half a second, so the putt
 * starts from rest on the floor.
 */
#include "PhysicsFixture.h"

namespace hoyo::test {
namespace {

struct HeadingCase {
    const char* name;
    float heading;  // degrees from +x
    bool meshFloor;
};

inline void PrintTo(const HeadingCase& c, std::ostream* out) { *out << c.name; }

class Heading : public PhysicsFixture, public ::testing::WithParamInterface<HeadingCase> {};

// A ball putted on a flat green rolls straight on, whichever way it heads: rolling friction
// brakes its roll, it does not turn it towards the world's axes.
TEST_P(Heading, PuttedBallKeepsItsLine) {
    const HeadingCase& c = GetParam();
    if (c.meshFloor) {
        meshFloor(10, 40.0f);
    } else {
        floor(30.0f);
    }
    Ball b = ball({0.0f, 0.1f, 0.0f});
    run(0.5);
    float heading = glm::radians(c.heading);
    glm::vec3 line(std::cos(heading), 0.0f, std::sin(heading));
    b.body->addForce(line * 8.0f, ForceMode::Impulse);
    for (int frame = 0; frame < 150; ++frame) {
        world.frame(kFrame);
        glm::vec3 v = b.body->velocity();
        if (glm::length(v) < 1.0f) break;
        // For unit vectors the cross product's length is the sine of the angle between them, so
        // the limit of one degree is about 0.0175. Dropping y keeps small vertical motion out of
        // the angle.
        float across = glm::length(glm::cross(glm::normalize(glm::vec3(v.x, 0.0f, v.z)), line));
        ASSERT_LT(across, std::sin(glm::radians(1.0f))) << "frame " << frame << ": the ball turned off its line";
    }
    // A ball rolling straight backwards would also pass the sine check; the signed distance along
    // the line rules that out.
    EXPECT_GT(glm::dot(b.position(), line), 4.0f) << "it rolled";
}

INSTANTIATE_TEST_SUITE_P(Headings, Heading,
                         ::testing::Values(HeadingCase{"along_x", 0.0f, false}, HeadingCase{"twenty", 20.0f, false},
                                           HeadingCase{"diagonal", 45.0f, false},
                                           HeadingCase{"steep_backwards", 160.0f, false},
                                           HeadingCase{"mesh_thirty", 30.0f, true},
                                           HeadingCase{"mesh_backwards", 250.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hoyo::test

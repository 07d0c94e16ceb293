/*
 * Shoots small fast balls at a thin wall and checks their signed distance from it after each
 * frame. A ShotCase gives the wall's turn, the angle of the shot, the kind of wall collider and
 * whether the balls start on a floor. One test body builds the scene from it and fires eight
 * balls, each starting a little further back than the one before. Two things must hold: no ball's
 * centre gets behind the wall, and each ball does come close enough to touch it.
 */
#include "PhysicsFixture.h"

namespace hoyo::test {
namespace {

struct ShotCase {
    const char* name;
    float wallYaw;    // degrees
    float incidence;  // degrees away from the wall's normal
    bool meshWall;
    bool onFloor;
};

inline void PrintTo(const ShotCase& c, std::ostream* out) { *out << c.name; }

class FastBall : public PhysicsFixture, public ::testing::WithParamInterface<ShotCase> {};

// A full-power shot (36 units/s) of a 0.05 ball at a wall 0.1 thick: the ball's centre
// must stay on its own side of the wall in every frame. The start is shifted by fractions
// of one sub-step's travel, so some shot meets the wall at the worst moment.
TEST_P(FastBall, NeverPassesThroughAThinWall) {
    const ShotCase& c = GetParam();
    glm::quat yaw = glm::angleAxis(glm::radians(c.wallYaw), glm::vec3(0, 1, 0));
    glm::vec3 normal = yaw * glm::vec3(0, 0, -1);  // facing the ball
    glm::vec3 along = yaw * glm::vec3(1, 0, 0);
    if (c.onFloor) floor();
    GameObject& wall = world.createObject("wall");
    wall.transform().setPosition({0.0f, 0.5f, 0.0f});
    wall.transform().setRotation(yaw);
    glm::vec3 size{8.0f, 1.0f, 0.1f};
    if (c.meshWall)
        wall.addComponent<MeshCollider>().mesh = boxMesh(size);
    else
        wall.addComponent<BoxCollider>().size = size;

    float incidence = glm::radians(c.incidence);
    // At incidence 0 this is straight into the wall; at 90 it would run parallel to it. Both
    // vectors are unit length and perpendicular, so the direction has length 1 and the impulse
    // keeps its full size.
    glm::vec3 direction = -normal * std::cos(incidence) + along * std::sin(incidence);
    const float subStepTravel = 36.0f * static_cast<float>(physics.internalStep());
    constexpr int kPhases = 8;
    std::vector<Ball> balls;
    for (int phase = 0; phase < kPhases; ++phase) {
        float back = 1.5f + subStepTravel * static_cast<float>(phase) / kPhases;
        // Without the last term the path leads to the wall's centre. That term gives each ball its
        // own lane, from -1.6 to 1.2 along the wall in steps of 0.4. At 70 degrees the lanes are
        // still about 0.4 * cos(70) = 0.137 apart, more than the ball's 0.1 diameter. On the floor
        // the start height equals the radius, so the ball just touches it.
        glm::vec3 start = glm::vec3(0.0f, c.onFloor ? 0.05f : 0.5f, 0.0f) - direction * back +
                          along * (0.4f * static_cast<float>(phase) - 1.6f);
        Ball b = ball(start, 0.05f);
        b.body->useGravity = c.onFloor;
        b.body->drag = 0.0f;
        balls.push_back(b);
    }
    world.frame(kFrame);
    for (Ball& b : balls) {
        // Clears whatever the first frame added, so that the impulse on a mass of 1 gives exactly
        // the intended 36 units/s. That is 0.6 units per frame, six times the wall's thickness.
        b.body->setVelocity(glm::vec3(0.0f));
        b.body->addForce(direction * 36.0f, ForceMode::Impulse);
    }
    std::vector<float> closest(balls.size(), 10.0f);
    for (int frame = 0; frame < 90; ++frame) {
        world.frame(kFrame);
        for (std::size_t i = 0; i < balls.size(); ++i) {
            // Positive on the side the ball started from. The normal is horizontal, so the height
            // difference between ball and wall does not count.
            float side = glm::dot(balls[i].position() - wall.transform().position(), normal);
            ASSERT_GT(side, 0.0f) << "frame " << frame << ", phase " << i << ": the ball is behind the wall";
            closest[i] = std::min(closest[i], side);
        }
    }
    // At contact the centre is half the wall plus one radius away, 0.05 + 0.05, with 0.01 of
    // slack. A ball that missed or stopped short would fail here, though it passed the check
    // above.
    for (float d : closest) EXPECT_LT(d, 0.05f + 0.05f + 0.01f) << "the ball reached the wall";
}

INSTANTIATE_TEST_SUITE_P(Angles, FastBall,
                         ::testing::Values(ShotCase{"head_on", 0.0f, 0.0f, false, false},
                                           ShotCase{"thirty", 0.0f, 30.0f, false, false},
                                           ShotCase{"sixty", 0.0f, 60.0f, false, false},
                                           ShotCase{"turned_wall", 37.0f, 15.0f, false, false},
                                           ShotCase{"turned_wall_glancing", 110.0f, 70.0f, false, false},
                                           ShotCase{"rolling_head_on", 0.0f, 0.0f, false, true},
                                           ShotCase{"rolling_forty_five", 20.0f, 45.0f, false, true},
                                           ShotCase{"mesh_head_on", 0.0f, 0.0f, true, false},
                                           ShotCase{"mesh_rolling_thirty", 63.0f, 30.0f, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hoyo::test

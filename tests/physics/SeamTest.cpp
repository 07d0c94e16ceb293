#include "PhysicsFixture.h"

namespace hoyo::test {
namespace {

struct SeamCase {
    const char* name;
    int pieces;  // side by side along x, each its own mesh collider
    int cells;   // quads per piece side
    float speed;
    float heading;  // degrees from +x
};

inline void PrintTo(const SeamCase& c, std::ostream* out) { *out << c.name; }

class Seams : public PhysicsFixture, public ::testing::WithParamInterface<SeamCase> {};

// A ball rolling over the inner edges of a floor keeps touching it: its height never rises
// above its radius by more than a hair.
TEST_P(Seams, BallRollsOverWithoutHopping) {
    const SeamCase& c = GetParam();
    float pieceSize = 8.0f;
    for (int i = 0; i < c.pieces; ++i) {
        GameObject& piece = world.createObject("piece" + std::to_string(i));
        auto& m = piece.addComponent<MeshCollider>();
        m.mesh = gridMesh(c.cells, pieceSize, {-4.0f + pieceSize * i, 0.0f, -4.0f});
        m.material = kGreen;
    }
    constexpr float radius = 0.1f;
    Ball b = ball({-3.5f, radius, -3.0f}, radius);
    b.body->drag = 0.0f;
    run(0.5);
    ASSERT_NEAR(b.position().y, radius, 0.005f);
    float heading = glm::radians(c.heading);
    b.body->addForce(glm::vec3(std::cos(heading), 0.0f, std::sin(heading)) * c.speed, ForceMode::Impulse);
    float highest = 0.0f;
    float travelled = 0.0f;
    glm::vec3 start = b.position();
    for (int frame = 0; frame < 600; ++frame) {
        world.frame(kFrame);
        glm::vec3 p = b.position();
        if (p.x > -4.0f + pieceSize * c.pieces - 0.5f || p.z > 3.5f) break;
        highest = std::max(highest, p.y - radius);
        travelled = glm::distance(start, p);
    }
    EXPECT_GT(travelled, 5.0f) << "the ball crossed many seams";
    EXPECT_LT(highest, 0.002f) << "the ball hopped";
}

INSTANTIATE_TEST_SUITE_P(Floors, Seams,
                         ::testing::Values(SeamCase{"fine_grid_slow", 1, 40, 4.0f, 0.0f},
                                           SeamCase{"fine_grid_diagonal", 1, 40, 6.0f, 45.0f},
                                           SeamCase{"fine_grid_fast_diagonal", 1, 40, 20.0f, 30.0f},
                                           SeamCase{"coarse_grid_fast", 1, 4, 20.0f, 10.0f},
                                           SeamCase{"two_pieces", 2, 8, 8.0f, 5.0f},
                                           SeamCase{"two_pieces_fast", 2, 8, 20.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hoyo::test

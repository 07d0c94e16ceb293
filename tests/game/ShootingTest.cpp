/*
 * Plays shots through the pointer hooks and reads the result from the ball's velocity. drag()
 * places the pointer helper and calls the held hook, which aims; onPointerUp() then fires or
 * cancels. The fixture builds the tagged visuals, the camera and the ball that the controller
 * works with. canShoot and maxDistance are static, so a test that changes them or fires twice has
 * to set them again itself.
 */
#include <glm/gtc/epsilon.hpp>

#include "GameFixture.h"
#include "game/DragMouseOrbit.h"
#include "game/GlobalGameManager.h"
#include "game/playerController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace hoyo::test {
namespace {

class Shooting : public GameWorld {
protected:
    void SetUp() override {
        for (const char* tag : {"mouseHelperBegin", "mouseHelperEnd", "helperArrow", "shootCircle", "aimPivot",
                                "aimArrow", "aimArrowBody"}) {
            GameObject& o = world.createObject(tag);
            o.setTag(tag);
            o.addComponent<MeshRenderer>();
            visuals[tag] = &o;
        }
        camera = &world.createObject("Camera");
        orbit = &camera->addComponent<DragMouseOrbit>();
        ball = &world.createObject("Ball");
        ball->setTag("Player");
        body = &ball->addComponent<Rigidbody>();
        ball->addComponent<GlobalGameManager>();
        shooter = &ball->addComponent<playerController>();
        shooter->camara = camera;
        // Order matters: the first source is the soft hit and the second the hard one.
        shooter->sonidoGolpe = {Ref<AudioSource>(source("soft")), Ref<AudioSource>(source("hard"))};
    }
    // Drag the pointer helper to ball + pull, hold, and let go.
    void drag(glm::vec3 pull) {
        // The pull is added to the ball's current position, so the same pull means the same shot
        // wherever the ball is.
        visuals["mouseHelperBegin"]->transform().setPosition(ball->transform().position() + pull);
        shooter->onPointerHeld();
    }
    // The tag must be one of those made in SetUp; the map would add a null entry for another one.
    bool shown(const char* tag) { return visuals[tag]->getComponent<MeshRenderer>()->enabled(); }
    bool playing(const char* name) { return world.find(name)->getComponent<AudioSource>()->isPlaying(); }

    std::map<std::string, GameObject*> visuals;
    GameObject* camera = nullptr;
    DragMouseOrbit* orbit = nullptr;
    GameObject* ball = nullptr;
    Rigidbody* body = nullptr;
    playerController* shooter = nullptr;
};

// One pull and its outcome: force is the expected launch speed, and sound is null when nothing
// fires.
struct ShotCase {
    const char* name;
    glm::vec3 pull;
    int flag;  // -2: "PlayerFlag" missing
    bool fires;
    float force;
    const char* sound;
};

void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

class PullBack : public Shooting, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(PullBack, ShootsTheOtherWayWithCappedPower) {
    const ShotCase& c = GetParam();
    // The marker is -2 because -1 is itself a stored team under test. Leaving the key out makes
    // the controller use its default.
    if (c.flag != -2) prefs.setInt("PlayerFlag", c.flag);
    drag(c.pull);
    EXPECT_EQ(shown("helperArrow"), c.fires);
    EXPECT_FALSE(orbit->enabled()) << "the drag holds the orbit camera still";
    shooter->onPointerUp();
    EXPECT_TRUE(orbit->enabled());
    EXPECT_FALSE(shown("helperArrow"));
    EXPECT_FALSE(shown("aimArrowBody"));
    glm::vec3 v = body->velocity();
    EXPECT_NEAR(glm::length(v), c.force, 1e-4f);
    if (c.fires) {
        EXPECT_LT(glm::dot(v, c.pull), 0.0f) << "the ball goes away from the pointer";
        EXPECT_TRUE(playing(c.sound)) << c.sound;
        EXPECT_FALSE(playerController::canShoot);
    } else {
        EXPECT_FALSE(playing("soft"));
        EXPECT_FALSE(playing("hard"));
    }
}

// Without the key the force is pull x 10 x 1.2: 0.2 gives 2.4, 1.5 gives 18 and 1.6 gives 19.2.
// The pull is capped at 3, so 3 and 5 both give 36. With a stored team the base is 3 x 10 = 30
// times the bonus: about 32.57 for 32 and -1, and about 37.71 for 4.
INSTANTIATE_TEST_SUITE_P(
    Shooting, PullBack,
    ::testing::Values(ShotCase{"JustUnderTheMinimumCancels", {0, 0, -0.19f}, -2, false, 0.0f, nullptr},
                      ShotCase{"TheMinimumShootsSoftly", {0, 0, -0.2f}, -2, true, 2.4f, "soft"},
                      ShotCase{"Exactly18IsStillSoft", {0, 0, -1.5f}, -2, true, 18.0f, "soft"},
                      ShotCase{"Above18IsHard", {0, 0, -1.6f}, -2, true, 19.2f, "hard"},
                      ShotCase{"TheLongestPullIsNotReduced", {-3, 0, 0}, -2, true, 36.0f, "hard"},
                      ShotCase{"PastTheCapSamePower", {-5, 0, 0}, -2, true, 36.0f, "hard"},
                      ShotCase{"UnknownTeamGetsTheOtherTeamsBonus", {0, 0, 3}, 32, true,
                               30.0f * (1.0f + 3.0f / 35.0f), "hard"},
                      ShotCase{"NegativeTeamGetsTheOtherTeamsBonus", {0, 0, 3}, -1, true,
                               30.0f * (1.0f + 3.0f / 35.0f), "hard"},
                      ShotCase{"TeamFoursBonus", {0, 0, 3}, 4, true, 30.0f * (1.0f + 9.0f / 35.0f), "hard"}),
    [](const ::testing::TestParamInfo<ShotCase>& info) { return std::string(info.param.name); });

// Only a drag cap larger than the game's reaches 40; the cut is a jump at 40, not a cap.
TEST_F(Shooting, AForceOf40OrMoreIsCutTo85PercentAndOneJustBelowIsNot) {
    // Saves the static cap when built and puts it back on any way out of the test. It must be
    // built before the cap is changed, or it would save the changed value.
    struct Restore {
        float cap = GlobalGameManager::maxDistance;
        ~Restore() { GlobalGameManager::maxDistance = cap; }
    } restore;
    GlobalGameManager::maxDistance = 10.0f;
    // 3.3 x 12 = 39.6 stays whole, while 3.5 x 12 = 42 is cut to 35.7, so the longer pull gives
    // the slower ball.
    const struct {
        float pull;  // team 0: force = pull x 10 x 1.2
        float force;
    } cases[] = {{3.3f, 39.6f}, {3.5f, 42.0f * 0.85f}};
    for (const auto& c : cases) {
        // The first shot leaves the ball moving and canShoot false; without both resets the second
        // case would not start from rest or would not fire.
        body->setVelocity(glm::vec3(0.0f));
        playerController::canShoot = true;
        drag({0, 0, -c.pull});
        shooter->onPointerUp();
        EXPECT_NEAR(glm::length(body->velocity()), c.force, 1e-3f) << c.pull;
    }
}

TEST_F(Shooting, AimVisualsGrowWithThePullUpToTheCap) {
    // Aims without letting go, so the calls below are successive positions of one drag.
    auto scaleAfter = [&](float pull) {
        drag({0, 0, -pull});
        return visuals["helperArrow"]->transform().localScale().x;
    };
    float atCap = scaleAfter(3.0f);
    // About 4.97 at a pull of 3. A pull of 5 must give the same scale, as the visuals stop growing
    // where the power does.
    EXPECT_NEAR(atCap, 1.0f + 3.0f * std::log2(2.5f), 1e-4f);
    EXPECT_FLOAT_EQ(scaleAfter(5.0f), atCap);
    EXPECT_LT(scaleAfter(1.0f), atCap);
    glm::vec3 arrow = visuals["aimArrow"]->transform().localScale();
    EXPECT_TRUE(glm::all(glm::epsilonEqual(arrow, glm::vec3(-2.7f, -0.01f, -2.7f), 1e-5f)))
        << "team 0's mirrored aim arrow";
}

TEST_F(Shooting, NoShotWhileTheBallMovesOrWhilePaused) {
    // Only the flag says the ball is rolling. Its velocity stays zero, so any shot would show in
    // the velocity check below.
    playerController::canShoot = false;
    drag({0, 0, -2});
    EXPECT_FALSE(orbit->enabled()) << "pressing on a rolling ball still holds the view";
    EXPECT_FALSE(shown("helperArrow"));
    shooter->onPointerUp();
    EXPECT_TRUE(orbit->enabled());
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));

    // Shooting is allowed again, so the pause alone has to block this drag. Unlike the rolling
    // case, it leaves the orbit camera on.
    playerController::canShoot = true;
    shooter->pauseGame = true;
    drag({0, 0, -2});
    EXPECT_TRUE(orbit->enabled()) << "a paused drag changes nothing";
    shooter->onPointerUp();
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace hoyo::test

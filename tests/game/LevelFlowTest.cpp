/*
 * Plays levels through ballController with contacts sent by hand, and checks shots, stars, saved
 * progress and scene changes. SetUp() registers tiny courses and sceneries, then play() stores the
 * level number and builds a fresh ball, whose set-up reads that number and loads the matching
 * course. The tests then alter the shot tracker or send contacts, and run frames where a result is
 * spread over time or a scene change is pending. Preferences last from one play() to the next
 * within a test, so a case must write the values it depends on.
 */
#include "GameFixture.h"
#include "game/CargoEstrellasNiveles.h"
#include "game/EstrellasNiveles.h"
#include "game/GlobalGameManager.h"
#include "game/ballController.h"
#include "game/playerController.h"
#include "platform/engine/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/SocialSdk.h"

namespace hoyo::test {
namespace {

// The play scene's level flow on a world with tiny stand-in courses and sceneries.
class LevelFlow : public GameWorld {
protected:
    void SetUp() override {
        AnalyticsService::configure(SdkProfile{});
        SocialSdk::configure(SdkProfile{});
        SocialSdk::init();
        // The range stops at 60, so level 61 has no course, which AMissingCourseIsAnErrorNotACrash
        // depends on.
        for (int n = 1; n <= 60; ++n)
            world.resources().add("Prefabs/Niveles/P" + std::to_string(n), [](World& w, GameObject& root) {
                w.createObject("Spawn", &root).transform().setPosition({1, 0.1f, 2});
            });
        for (int k = 1; k <= 4; ++k) world.resources().add("Prefabs/Escenarios/Escenario" + std::to_string(k), [](World&, GameObject&) {});
        for (const char* scene : {"Juego", "Levels", "Menu"}) world.scenes().add(scene, [](World&) {});
        world.createObject("Umbrales").addComponent<CargoEstrellasNiveles>().cargarEstrellas();
    }

    ballController& play(int level) {
        // Must come before loadSceneNow(), since set-up reads the level while the scene is being
        // built.
        prefs.setInt("nivel", level);
        // Built as the play scene's builder does: every field set before set-up runs.
        world.scenes().add("Play", [](World& w) {
            GameObject& b = w.createObject("Ball");
            b.setTag("Player");
            auto& flow = b.addComponent<ballController>();
            b.addComponent<GlobalGameManager>().pelota = b;
            b.getComponent<GlobalGameManager>()->rbBola = b.addComponent<Rigidbody>();
            b.addComponent<EstrellasNiveles>();
            b.addComponent<playerController>();
            flow.pelotaDeVerdad = b;
            flow.panelGanar = &w.createObject("PanelGanar");
            // Starts hidden, so that finding it active later proves the win sequence opened it.
            flow.panelGanar->setActive(false);
            for (auto* star : {&flow.estrella1bloq, &flow.estrella2bloq, &flow.estrella3bloq})
                *star = w.createObject("Star").addComponent<ui::Image>();
            // The win test expects this same number as the third star's texture.
            flow.estrellanormal = 42;
        });
        world.loadSceneNow("Play");
        // Looked up again after each load; a reference from an earlier play() belongs to the
        // replaced scene and must not be used.
        return *world.find("Ball")->getComponent<ballController>();
    }

    GameObject& tagged(const char* tag) {
        GameObject& o = world.createObject(tag);
        o.setTag(tag);
        return o;
    }
};

TEST_F(LevelFlow, SetUpPlacesTheBallAndReadsTheLimit) {
    LogCapture log;
    ballController& flow = play(31);
    EXPECT_EQ(flow.tirosMax, 9) << "levels 31 to 33 allow 9 shots";
    EXPECT_EQ(flow.gameObject().transform().position(), glm::vec3(1, 0.1f, 2)) << "on the course's spawn";
    EXPECT_TRUE(log.contains("Se ha cargado el Nivel 31"));
    EXPECT_TRUE(log.contains("Escenario 3: Desierto"));
    EXPECT_TRUE(log.contains("Tiros maximos del nivel:  9"));
}

TEST(LevelFlowScenery, ByLevelRange) {
    const std::pair<int, const char*> cases[] = {{1, "Escenario1"},  {15, "Escenario1"}, {16, "Escenario2"},
                                                 {30, "Escenario2"}, {31, "Escenario3"}, {45, "Escenario3"},
                                                 {46, "Escenario4"}, {60, "Escenario4"}};
    for (auto& [level, name] : cases)
        EXPECT_EQ(ballController::sceneryFor(level), std::string("Prefabs/Escenarios/") + name) << level;
}

TEST_F(LevelFlow, StarsFollowTheThresholdsAndNeverGoDown) {
    struct Case {
        int level, shots, extraLimit, stored, stars, storedAfter;
    };
    // At level 12, 4 shots earn three stars, 5 earn two, 6 and 10 earn one and 11 none. Raising
    // the limit by 3 lets 13 shots still earn one, so the last star hangs on the limit rather than
    // on a fixed count. The second case earns one star against a stored three, and three stay
    // stored.
    const Case cases[] = {
        {1, 4, 0, 0, 3, 3},   {1, 7, 0, 3, 1, 3},  {12, 4, 0, 0, 3, 3}, {12, 5, 0, 1, 2, 2},
        {12, 6, 0, 0, 1, 1},  {12, 10, 0, 0, 1, 1}, {12, 13, 3, 0, 1, 1}, {12, 11, 0, 0, 0, 0},
        {32, 9, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        ballController& flow = play(c.level);
        prefs.setInt("estrellas" + std::to_string(c.level), c.stored);
        flow.tirosMax += c.extraLimit;
        flow.tracker()->tirosHechos = c.shots;
        flow.darEstrellas();
        EXPECT_EQ(flow.estrellas, c.stars) << "level " << c.level << ", " << c.shots << " shots";
        EXPECT_EQ(prefs.getInt("estrellas" + std::to_string(c.level)), c.storedAfter) << "level " << c.level;
    }
}

TEST_F(LevelFlow, TheHoleWinsOnceUnlocksTheNextAndPlaysTheStars) {
    LogCapture log;
    ballController& flow = play(60);
    flow.tracker()->tirosHechos = 3;
    GameObject& hole = tagged("hoyo");
    world.sendTriggerEnter(flow.gameObject(), hole);
    world.sendTriggerEnter(flow.gameObject(), hole);
    EXPECT_TRUE(flow.finJuego);
    EXPECT_EQ(log.count("Estrellas ganadas: 3"), 1) << "a second contact with the hole is ignored";
    // Level 60 is the last with a course here, yet winning it still writes the entry for 61.
    EXPECT_EQ(prefs.getInt("LP_level-61"), 1);
    EXPECT_TRUE(log.contains("LevelFinished_60"));

    // The win sequence: panel at 0.75 s, stars at 1.41, 1.91 and 2.24 s.
    double start = world.time().time();
    // Pairs a log line with the game time of the first frame it shows up in; the none_of check
    // drops later sightings, as the log keeps its lines.
    std::vector<std::pair<std::string, double>> seen;
    // 180 frames are 3 s, enough for the last star at 2.24 s.
    for (int i = 0; i < 180; ++i) {
        frames(1);
        for (const char* line : {"1-3", "2-3", "3-3"})
            if (log.contains(line) && std::none_of(seen.begin(), seen.end(), [&](auto& s) { return s.first == line; }))
                seen.emplace_back(line, world.time().time() - start);
    }
    ASSERT_EQ(seen.size(), 3u);
    // The tolerance is a little over one frame of 1/60 s, the finest the loop can tell times
    // apart.
    EXPECT_NEAR(seen[0].second, 1.41, 0.02);
    EXPECT_NEAR(seen[1].second, 1.91, 0.02);
    EXPECT_NEAR(seen[2].second, 2.24, 0.02);
    EXPECT_TRUE(flow.panelGanar->activeSelf());
    EXPECT_EQ(flow.estrella3bloq->texture, 42);
}

TEST_F(LevelFlow, WaterPutsTheBallBackWithoutGivingTheShotBack) {
    ballController& flow = play(5);
    GameObject& ball = flow.gameObject();
    glm::vec3 shotFrom = ball.transform().position();
    frames(1);  // the level flow copies the last shot position every frame
    flow.tracker()->tirosHechos = 2;
    ball.transform().setPosition({3, -0.5f, 7});
    ball.getComponent<Rigidbody>()->setVelocity({1, -2, 3});
    GameObject& water = tagged("ocean");
    world.sendTriggerEnter(ball, water);
    EXPECT_EQ(ball.transform().position(), shotFrom + glm::vec3(0, 0.01f, 0));
    EXPECT_EQ(ball.getComponent<Rigidbody>()->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(flow.tracker()->tirosHechos, 2);

    GameObject& area = tagged("areahoyo");
    // The area contact sets a flag that makes the next water contact do nothing, so the ball stays
    // where it was moved; leaving the area clears the flag.
    world.sendTriggerEnter(ball, area);
    ball.transform().setPosition({3, -0.5f, 7});
    world.sendTriggerEnter(ball, water);
    EXPECT_EQ(ball.transform().position(), glm::vec3(3, -0.5f, 7)) << "water inside the hole area is ignored";
    world.sendTriggerExit(ball, area);
    EXPECT_FALSE(flow.areahoyo);
}

TEST_F(LevelFlow, NextLevelAfter59And60) {
    ballController& at59 = play(59);
    at59.NextLevelClick();
    // NextLevelClick() only requests the scene; the change happens at the end of this frame.
    frames(1);
    EXPECT_EQ(prefs.getInt("nivel"), 60);
    EXPECT_EQ(world.scenes().activeScene(), "Juego");

    ballController& at60 = play(60);
    at60.NextLevelClick();
    frames(1);
    EXPECT_EQ(prefs.getInt("nivel"), 60);
    EXPECT_EQ(world.scenes().activeScene(), "Levels");
}

TEST_F(LevelFlow, AMissingCourseIsAnErrorNotACrash) {
    LogCapture log;
    // With no scene builder around it, the component runs its set-up as it is added, so the level
    // must already be stored and the result can be checked without a frame.
    prefs.setInt("nivel", 61);
    GameObject& ball = world.createObject("Ball");
    ball.setTag("Player");
    auto& flow = ball.addComponent<ballController>();
    EXPECT_FALSE(flow.courseLoaded());
    EXPECT_TRUE(errorLineWith(log, {"level 61", "Prefabs/Niveles/P61"})) << testing::PrintToString(log.lines());
    EXPECT_TRUE(world.quitRequested().has_value()) << "a headless run ends";
}

}  // namespace
}  // namespace hoyo::test

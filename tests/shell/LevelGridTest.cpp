/*
 * Loads the level-select scene over prepared preferences and checks how its 60 buttons come out:
 * locked or open, with which stars and marker, and what a press does. Preferences have to be
 * written before the scene opens, because the grid reads them while it fills and adds the missing
 * keys itself. Tests that only look at the result use open, while those that must act between
 * loading and filling call loadSceneNow and run frames themselves. The script test drives the same
 * buttons through the headless command language, and the last tests cover the rewarded video
 * requested as the scene loads.
 */
#include <set>

#include "ErrorLines.h"
#include "ShellFixture.h"
#include "ads/InUbicacion.h"
#include "platform/engine/Automation.h"
#include "platform/input/PointerCommands.h"
#include "shell/LevelManager.h"

namespace hoyo::test {
namespace {

// Tests count levels from 1 while button names count from 0, so level 11 is the button "Level
// (10)".
std::string boton(int level) { return LevelManager::nombreBoton(level - 1); }

class LevelGridTest : public ShellTest {
protected:
    // Reads the child's own flag, so a hidden parent doesn't matter. A missing button or child
    // fails the test and counts as inactive, which keeps one broken button from crashing the run.
    bool childActive(int level, const std::string& child) {
        GameObject* b = findAny(boton(level));
        GameObject* c = b ? b->find(child) : nullptr;
        if (!c) ADD_FAILURE() << boton(level) << " has no child " << child;
        return c && c->activeSelf();
    }
    // The named children of the button that are active, among those the grid switches.
    std::set<std::string> shown(int level) {
        // Tests compare the whole set, so a child that is wrongly left on fails just as a missing
        // one does.
        std::set<std::string> out;
        for (const char* n : {"Candado", "FondoEstrellas", "Nivel", "Star1", "Star2", "Star3", "Star1Bloqued",
                              "Star2Bloqued", "Star3Bloqued", "Activador"})
            if (childActive(level, n)) out.insert(n);
        return out;
    }
    // The number label, read even where the grid has hidden it.
    std::string number(int level) { return findAny(boton(level))->find("Nivel")->getComponent<ui::Text>()->text; }
    // Writes the lock and star keys but not the "LP_level-Nstars" companion.
    void unlock(int level, int stars) {
        prefs->setInt("LP_level-" + std::to_string(level), 1);
        prefs->setInt("estrellas" + std::to_string(level), stars);
    }
};

TEST_F(LevelGridTest, FirstVisitWritesEveryLockKeyAndOpensOnlyLevelOne) {
    open("Levels");

    for (int t = 1; t <= 60; ++t) {
        std::string n = std::to_string(t);
        // Asserted first because a missing key and a stored 0 could look alike to the plain getInt
        // below. The star keys are read with -1 as the fallback for the same reason.
        ASSERT_TRUE(prefs->hasKey("LP_level-" + n)) << t;
        EXPECT_EQ(prefs->getInt("LP_level-" + n), t == 1 ? 1 : 0) << t;
        EXPECT_TRUE(prefs->hasKey("LP_level-" + n + "stars")) << t;
        EXPECT_EQ(prefs->getInt("LP_level-" + n + "stars", -1), 0) << t;
        EXPECT_TRUE(prefs->hasKey("estrellas" + n)) << t;
        EXPECT_EQ(prefs->getInt("estrellas" + n, -1), 0) << t;
    }
    EXPECT_EQ(shown(1), (std::set<std::string>{"FondoEstrellas", "Nivel", "Star1Bloqued", "Star2Bloqued",
                                               "Star3Bloqued"}));
    EXPECT_EQ(number(1), "1");
    for (int t : {2, 7, 31, 60}) {
        EXPECT_EQ(shown(t), std::set<std::string>{"Candado"}) << t;
        // A locked button has no click handler at all, so pressing it cannot reach the code that
        // stores the level.
        EXPECT_EQ(find(boton(t))->getComponent<ui::Button>()->onClick.listenerCount(), 0) << t;
    }
    // The click's result is ignored on purpose; what matters is that the scene stays and "nivel"
    // is not written.
    click(boton(2));
    EXPECT_EQ(world->scenes().activeScene(), "Levels");
    EXPECT_FALSE(prefs->hasKey("nivel"));
}

TEST_F(LevelGridTest, StoredProgressDecidesLocksStarsAndMarkers) {
    unlock(3, 2);
    // Only a lock value of exactly 1 opens a level: 2 leaves level 4 showing just the padlock.
    prefs->setInt("LP_level-4", 2);
    unlock(5, 3);
    // Four stars is outside 0 to 3, so level 6 shows neither earned nor blocked stars. The -1 at
    // level 22 behaves the same way, yet its marker still appears.
    unlock(6, 4);
    unlock(7, 1);
    // Level 15 is a marker level like 7 and 22, but being locked it shows no "Activador".
    prefs->setInt("LP_level-15", 0);
    unlock(22, -1);
    open("Levels");

    struct Case {
        int level;
        std::set<std::string> shown;
    };
    const Case cases[] = {
        {3, {"FondoEstrellas", "Nivel", "Star1", "Star2", "Star3Bloqued"}},
        {4, {"Candado"}},
        {5, {"FondoEstrellas", "Nivel", "Star1", "Star2", "Star3"}},
        {6, {"FondoEstrellas", "Nivel"}},
        {7, {"FondoEstrellas", "Nivel", "Star1", "Star2Bloqued", "Star3Bloqued", "Activador"}},
        {15, {"Candado"}},
        {22, {"FondoEstrellas", "Nivel", "Activador"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shown(c.level), c.shown) << "level " << c.level;
        // Checked for locked levels too: the label is filled in even when it is hidden.
        EXPECT_EQ(number(c.level), std::to_string(c.level));
    }
    // Keys that existed are left as they were; the companions are written only with a new lock key.
    EXPECT_EQ(prefs->getInt("LP_level-4"), 2);
    EXPECT_FALSE(prefs->hasKey("estrellas4"));
    EXPECT_EQ(prefs->getInt("estrellas22"), -1);
}

TEST_F(LevelGridTest, ButtonsEndUpUnderSpacerInLevelOrder) {
    open("Levels");
    GameObject* spacer = find("Spacer");
    ASSERT_NE(spacer, nullptr);
    // Asserted because the loop below indexes all 60 children.
    ASSERT_EQ(spacer->childCount(), 60);
    for (int j = 0; j < 60; ++j) EXPECT_EQ(spacer->child(j)->name(), LevelManager::nombreBoton(j));
    // The buttons are moved rather than copied, so their old parent ends up empty.
    EXPECT_EQ(find("Botones")->childCount(), 0);
}

TEST_F(LevelGridTest, ClickingAnOpenLevelStoresItAndOpensThePlayScene) {
    unlock(12, 0);
    open("Levels");
    ASSERT_TRUE(click(boton(12)));
    // The level number is stored, not the button's index, which would be 11 here.
    EXPECT_EQ(prefs->getInt("nivel"), 12);
    EXPECT_EQ(world->scenes().activeScene(), "Juego");
}

// A script host over the fixture's world, for the headless command language.
class Host : public ScriptHost {
public:
    // Keeps a reference to the world, so the host must not outlive the fixture. Frames go through
    // a callback because advancing them is the fixture's job.
    Host(World& world, std::function<void(int)> frames) : world_(world), frames_(std::move(frames)) {}
    World& world() override { return world_; }
    void runFrames(int n) override { frames_(n); }
    void print(const std::string&) override {}
    void quit(int code) override {
        // This flag is also handed to Automation::run next to the host.
        stop = true;
        exitCode = code;
    }
    double frameTime() const override { return 1.0 / 60.0; }
    bool stop = false;
    int exitCode = 0;

private:
    World& world_;
    std::function<void(int)> frames_;
};

TEST_F(LevelGridTest, ScriptsPressLevelButtonsByTheirNames) {
    unlock(11, 0);
    open("Levels");
    Automation automation;
    PointerCommands::add(automation);
    std::string error;
    // The name contains a space and parentheses, so the command has to take the rest of the line
    // as one name.
    auto script = automation.parse("click Level (10)\n", error);
    ASSERT_TRUE(script) << error;
    Host host(*world, [this](int n) { frames(n); });
    automation.run(*script, host, host.stop);
    EXPECT_EQ(host.exitCode, 0);
    EXPECT_EQ(prefs->getInt("nivel"), 11);
    EXPECT_EQ(world->scenes().activeScene(), "Juego");
}

TEST_F(LevelGridTest, BackButtonReturnsToTheMainMenu) {
    open("Levels");
    ASSERT_TRUE(click("Volver"));
    EXPECT_EQ(world->scenes().activeScene(), "Splash");
    EXPECT_EQ(audio->starts["click"], 1);
}

TEST_F(LevelGridTest, AMissingChildStopsTheFillingAtThatLevel) {
    // Loading without running a frame leaves the grid unfilled, which gives the next line time to
    // rename a child that the filling will look for.
    world->loadSceneNow("Levels");
    findAny(boton(5))->find("Star2")->setName("Roto");
    LogCapture log;
    frames();

    EXPECT_TRUE(errorLineWith(log, {"level 5", "Star2"})) << testing::PrintToString(log.lines());
    // These checks pin the order within one level: the button moves under Spacer, then its
    // children are looked up, then its keys are written. Level 5 fails at the lookup, so Spacer
    // holds 5 buttons but level 5 has no lock key, while levels 1 to 4 are complete.
    EXPECT_TRUE(prefs->hasKey("LP_level-4"));
    EXPECT_FALSE(prefs->hasKey("LP_level-5"));
    EXPECT_EQ(find("Spacer")->childCount(), 5);
    EXPECT_EQ(shown(1), (std::set<std::string>{"FondoEstrellas", "Nivel", "Star1Bloqued", "Star2Bloqued",
                                               "Star3Bloqued"}));
    EXPECT_EQ(shown(4), std::set<std::string>{"Candado"});
}

TEST_F(LevelGridTest, SetUpAsksTheMediationForARewardedVideo) {
    open("Menu");  // the mediation starts and builds its default placements
    ASSERT_FALSE(PubliController::ubicacionesIncentivados.empty());
    LogCapture log;
    // No frame is run before the count, so the request has to be made during the load itself.
    world->loadSceneNow("Levels");
    EXPECT_EQ(log.count("aaa PubliController-82: cargarIncentivado()"), 1);
}

TEST_F(LevelGridTest, WithoutRewardedPlacementsNothingIsAskedOrLogged) {
    LogCapture log;
    world->loadSceneNow("Levels");
    EXPECT_EQ(log.count("cargarIncentivado"), 0);
    EXPECT_EQ(log.count("LevelManager"), 0);
}

TEST_F(LevelGridTest, APreloadWithoutMediationIsLoggedAndTheGridStillFills) {
    // One placement in the list is enough for the grid to ask for a video, although no mediation
    // was started to answer.
    PubliController::ubicacionesIncentivados.push_back(InUbicacion());
    LogCapture log;
    open("Levels");
    EXPECT_TRUE(errorLineWith(log, {"LevelManager", "mediation"})) << testing::PrintToString(log.lines());
    EXPECT_EQ(find("Spacer")->childCount(), 60);
}

}  // namespace
}  // namespace hoyo::test

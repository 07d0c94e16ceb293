/*
 * Tests that a scene requested during a frame replaces the running one only once that frame has
 * finished. Tests register builder functions under scene names and bring in the first scene with
 * loadSceneNow(); later requests go through load() and a call to frame(). Results are read from
 * object lookups, the active scene's name, the log and the sceneLoaded event.
 */
#include "EngineFixture.h"
#include "platform/engine/Log.h"

namespace hoyo::test {
namespace {

struct Loader : Component {
    std::string target;
    bool seenDuringFrame = false;
    void update() override {
        if (target.empty()) return;
        world().scenes().load(target);
        // FromA still being found right after load() shows that the call leaves the current
        // objects alone.
        seenDuringFrame = world().find("FromA") != nullptr;
        // Loader sits on the kept object and goes on updating in scene B, so without this it would
        // request B again every frame.
        target.clear();
    }
};

TEST(Scenes, ALoadTakesEffectAfterTheFrameAndKeepsMarkedObjects) {
    std::vector<std::string> loaded;
    World world;
    world.scenes().sceneLoaded.subscribe(Delegate<const std::string&>::keyed(
        nullptr, 1, [&](const std::string& name) { loaded.push_back(name); }));
    // Filled in by A's builder; it outlives the switch because Keeper is marked to survive.
    Loader* loader = nullptr;
    world.scenes().add("A", [&](World& w) {
        w.createObject("FromA");
        GameObject& keeper = w.createObject("Keeper");
        w.createObject("KeeperChild", &keeper);
        w.dontDestroyOnLoad(keeper);
        loader = &keeper.addComponent<Loader>();
    });
    world.scenes().add("B", [](World& w) { w.createObject("FromB"); });
    world.loadSceneNow("A");
    EXPECT_EQ(world.scenes().activeScene(), "A");

    loader->target = "B";
    world.frame(kFrame);
    EXPECT_TRUE(loader->seenDuringFrame);
    EXPECT_EQ(world.find("FromA"), nullptr);
    EXPECT_NE(world.find("FromB"), nullptr);
    EXPECT_NE(world.find("Keeper/KeeperChild"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(world.scenes().activeScene(), "B");
}

TEST(Scenes, UnknownSceneIsAnErrorLineNotACrash) {
    World world;
    world.scenes().add("A", [](World& w) { w.createObject("FromA"); });
    world.loadSceneNow("A");
    LogCapture log;
    world.scenes().load("Nowhere");
    world.frame(kFrame);
    EXPECT_TRUE(log.contains("error: scene \"Nowhere\" does not exist"));
    EXPECT_NE(world.find("FromA"), nullptr);
    EXPECT_EQ(world.scenes().activeScene(), "A");
}

TEST(Scenes, SubscribersSeeEveryObjectSetUp) {
    World world;
    struct Flag : Component {
        bool ready = false;
        void awake() override { ready = true; }
    };
    world.scenes().add("A", [](World& w) { w.createObject("O").addComponent<Flag>(); });
    bool sawReady = false;
    world.scenes().sceneLoaded.subscribe(Delegate<const std::string&>::keyed(nullptr, 1, [&](const std::string&) {
        // Read inside the handler, because after loadSceneNow() returns the flag could no longer
        // tell which came first.
        sawReady = world.find("O")->getComponent<Flag>()->ready;
    }));
    world.loadSceneNow("A");
    EXPECT_TRUE(sawReady);
}

}  // namespace
}  // namespace hoyo::test

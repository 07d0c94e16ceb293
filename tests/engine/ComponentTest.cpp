/*
 * Pins down when the world calls component hooks, routines and systems within a frame, and how
 * that changes when objects are disabled, deactivated, added or destroyed. The test classes append
 * a word to a shared log from each hook, the test drives frames by hand, and the log is compared
 * as a whole, so an extra call fails as surely as a missing one. The log is declared before the
 * world, so it is still there when the world is destroyed.
 */
#include "EngineFixture.h"
#include "platform/engine/Log.h"

namespace hoyo::test {
namespace {

// Notes each phase of the frame so the order can be checked.
class PhaseSystem : public System {
public:
    explicit PhaseSystem(std::vector<std::string>& log) : log_(log) {}
    void fixedStep(World&, double) override { log_.push_back("physics"); }
    void processInput(World&) override { log_.push_back("input"); }
    void draw(World&) override { log_.push_back("draw"); }
    void endFrame(World&) override { log_.push_back("endFrame"); }

private:
    std::vector<std::string>& log_;
};

// Logs its own hooks and, from its first update, starts one routine that shows where the two kinds
// of wait resume.
class Sequencer : public Component {
public:
    explicit Sequencer(std::vector<std::string>& log) : log_(log) {}
    void fixedUpdate() override { log_.push_back("fixed"); }
    void update() override {
        log_.push_back("update");
        // Without this flag each update would start another routine and the second frame's log
        // would hold more than one set of resumes.
        if (!started_) {
            started_ = true;
            startCoroutine(waits());
        }
    }
    void lateUpdate() override { log_.push_back("late"); }

private:
    Routine waits() {
        co_await nextFrame();
        log_.push_back("after-update resume");
        co_await endOfFrame();
        log_.push_back("end-of-frame resume");
    }
    std::vector<std::string>& log_;
    bool started_ = false;
};

TEST(Component, LifecycleHooksComeInOrder) {
    std::vector<std::string> log;
    World world;
    GameObject& o = world.createObject("O");
    auto& r = o.addComponent<Recorder>(&log);
    EXPECT_EQ(log, (std::vector<std::string>{"awake", "enable"})) << "set-up runs at creation outside builders";
    world.frame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"awake", "enable", "start", "update", "late"}));
    log.clear();
    r.setEnabled(false);
    world.frame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"disable"})) << "disabled components get no updates";
    r.setEnabled(true);
    o.setActive(false);
    world.frame(kFrame);
    world.destroy(o);
    world.frame(kFrame);
    // The log still holds the first "disable". Enabling adds "enable", deactivating the object
    // adds "disable", and destroying it adds "destroy" without a second "disable", because the
    // component was already off.
    EXPECT_EQ(log, (std::vector<std::string>{"disable", "enable", "disable", "destroy"}));
}

TEST(Component, BuildersSetFieldsBeforeSetUp) {
    World world;
    struct Reads : Component {
        int value = 0;
        int seenAtAwake = -1;
        void awake() override { seenAtAwake = value; }
    };
    Reads* reads = nullptr;
    world.scenes().add("S", [&](World& w) {
        reads = &w.createObject("O").addComponent<Reads>();
        // The field is set after addComponent() has returned, so awake() can see 7 only if set-up
        // is put off until the builder is done. Outside a builder, addComponent() runs awake() at
        // once, as the test above shows.
        reads->value = 7;
    });
    world.loadSceneNow("S");
    ASSERT_NE(reads, nullptr);
    EXPECT_EQ(reads->seenAtAwake, 7);
}

// Set-up of a scene is itself interrupted by an object created during it. Loader's awake() comes
// first and instantiates the course, whose awake and enable are complete before the turn of
// "Other", which must still get its own.
TEST(Component, ASetUpThatInstantiatesLeavesTheOthersSetUpToo) {
    std::vector<std::string> log;
    World world;
    world.resources().add("Prefabs/Course", [&](World&, GameObject& root) { root.addComponent<Recorder>(&log, "course"); });
    struct Loader : Component {
        void awake() override { world().instantiate("Prefabs/Course"); }
    };
    world.scenes().add("S", [&](World& w) {
        w.createObject("Ball").addComponent<Loader>();
        w.createObject("Other").addComponent<Recorder>(&log, "other");
    });
    world.loadSceneNow("S");
    EXPECT_EQ(log, (std::vector<std::string>{"course:awake", "course:enable", "other:awake", "other:enable"}));
}

TEST(Component, InactiveObjectsAreSetUpWhenFirstActivated) {
    std::vector<std::string> log;
    World world;
    GameObject& o = world.createObject("O");
    // Deactivated before the component is added, since adding it to an active object would run
    // awake and enable immediately.
    o.setActive(false);
    o.addComponent<Recorder>(&log);
    world.frame(kFrame);
    EXPECT_TRUE(log.empty());
    o.setActive(true);
    world.frame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"awake", "enable", "start", "update", "late"}));
}

TEST(Component, FrameOrderFollowsTheEngineContract) {
    std::vector<std::string> log;
    // Declared before the world so that it outlives it.
    PhaseSystem phases(log);
    World world;
    world.addSystem(phases);
    world.createObject("O").addComponent<Sequencer>(log);
    world.frame(Time::fixedDeltaTime);  // one fixed step
    EXPECT_EQ(log, (std::vector<std::string>{"fixed", "physics", "input", "update", "late", "draw", "endFrame"}))
        << "a routine waiting for the next frame does not resume in the frame that started it";
    log.clear();
    world.frame(Time::fixedDeltaTime);
    // The routine began in the first frame's update. Here its next-frame wait ends after the
    // updates and before the late updates, and its end-of-frame wait ends after drawing and before
    // the systems' endFrame.
    EXPECT_EQ(log, (std::vector<std::string>{"fixed", "physics", "input", "update", "after-update resume", "late",
                                                "draw", "end-of-frame resume", "endFrame"}));
}

TEST(Component, FixedStepsFollowGameTime) {
    World world;
    auto& r = world.createObject("O").addComponent<Recorder>();
    runFrames(world, 60);  // one second at 60 fps
    // 60 frames of 1/60 s make one second of game time, which holds 50 fixed steps of 0.02 s. With
    // the time scale at 0 the next 60 frames add no game time, so this count stays at 50 while
    // updates reach 60 + 60 = 120.
    EXPECT_EQ(r.fixedUpdates, 50);
    world.time().setTimeScale(0.0f);
    runFrames(world, 60);
    EXPECT_EQ(r.fixedUpdates, 50) << "time scale 0 freezes fixed steps";
    EXPECT_EQ(r.updates, 120) << "frames still update";
}

TEST(Component, TriggerAndPointerHooksReachEnabledComponentsOnly) {
    std::vector<std::string> log;
    World world;
    GameObject& ball = world.createObject("Ball");
    GameObject& water = world.createObject("Water");
    ball.addComponent<Recorder>(&log, "a");
    auto& off = ball.addComponent<Recorder>(&log, "b");
    off.setEnabled(false);
    // Drops what creation and disabling logged, leaving the five sent events; "b" must add nothing
    // to them.
    log.clear();
    world.sendTriggerEnter(ball, water);
    world.sendTriggerExit(ball, water);
    world.sendPointerDown(ball);
    world.sendPointerHeld(ball);
    world.sendPointerUp(ball);
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter:Water", "a:exit:Water", "a:down", "a:held", "a:up"}));
}

// The world stops calling a component whose class leaves a per-frame hook empty; these
// mix classes that override some hooks, inherit them, or none, to show that every hook
// still reaches exactly the components that have it, in creation order.
class LateOnly : public Component {
public:
    LateOnly(std::vector<std::string>& log, std::string id) : log_(log), id_(std::move(id)) {}
    void lateUpdate() override { log_.push_back(id_ + ":late"); }

private:
    std::vector<std::string>& log_;
    std::string id_;
};

class Updater : public Component {
public:
    Updater(std::vector<std::string>& log, std::string id) : log_(log), id_(std::move(id)) {}
    void update() override { log_.push_back(id_ + ":update"); }
    void fixedUpdate() override { log_.push_back(id_ + ":fixed"); }

protected:
    // Protected rather than private, because InheritedUpdater writes to the same log with the same
    // id.
    std::vector<std::string>& log_;
    std::string id_;
};

// Inherits its update and fixed update; adds a late update.
class InheritedUpdater : public Updater {
public:
    using Updater::Updater;
    void lateUpdate() override { log_.push_back(id_ + ":late"); }
};

// Overrides no hook; placed between the others, it shows that skipping a component does not shift
// the order of its neighbours.
class Plain : public Component {};

TEST(Component, PerFrameHooksReachTheComponentsThatHaveThemInCreationOrder) {
    std::vector<std::string> log;
    World world;
    GameObject& o = world.createObject("O");
    o.addComponent<Plain>();
    auto& a = o.addComponent<Updater>(log, "a");
    o.addComponent<LateOnly>(log, "b");
    Plain& plain = o.addComponent<Plain>();
    o.addComponent<InheritedUpdater>(log, "c");
    // The order is by phase first and by creation second: the fixed updates of all components,
    // then the updates, then the late updates. "b" has only a late update, so it appears once,
    // between "a" and "c".
    const std::vector<std::string> frame{"a:fixed", "c:fixed", "a:update", "c:update", "b:late", "c:late"};
    // Repeated so that a component dropped after its first calls would show up in a later frame.
    for (int i = 0; i < 3; ++i) {
        log.clear();
        world.frame(Time::fixedDeltaTime);
        EXPECT_EQ(log, frame) << "frame " << i;
    }

    // Skipped while disabled, not forgotten.
    a.setEnabled(false);
    log.clear();
    world.frame(Time::fixedDeltaTime);
    EXPECT_EQ(log, (std::vector<std::string>{"c:fixed", "c:update", "b:late", "c:late"}));
    a.setEnabled(true);
    log.clear();
    world.frame(Time::fixedDeltaTime);
    EXPECT_EQ(log, frame);

    // Components added or destroyed later keep the order of the rest.
    world.destroy(plain);
    o.addComponent<Plain>();
    o.addComponent<LateOnly>(log, "d");
    // This frame takes in the destroyed and added components; its log is thrown away, and the
    // frame after it is the one compared.
    world.frame(Time::fixedDeltaTime);
    log.clear();
    world.frame(Time::fixedDeltaTime);
    EXPECT_EQ(log, (std::vector<std::string>{"a:fixed", "c:fixed", "a:update", "c:update", "b:late", "c:late", "d:late"}));
}

TEST(Component, AComponentAddedByAnUpdateStartsAndUpdatesFromTheNextFrame) {
    std::vector<std::string> log;
    World world;
    struct Spawner : Component {
        std::vector<std::string>* log = nullptr;
        bool spawned = false;
        void update() override {
            // Adds a single recorder; without this check every frame would add another one.
            if (spawned) return;
            spawned = true;
            gameObject().addComponent<Recorder>(log, "new");
        }
    };
    GameObject& o = world.createObject("O");
    // The pointer is set after awake() has already run, which is enough because it is first used
    // in update().
    o.addComponent<Spawner>().log = &log;
    world.frame(kFrame);
    // The new component gets awake and enable inside the running update, but no late update in
    // that same frame; start and its first update come together in the next one.
    EXPECT_EQ(log, (std::vector<std::string>{"new:awake", "new:enable"})) << "no hooks before its start";
    log.clear();
    world.frame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"new:start", "new:update", "new:late"}));
}

}  // namespace
}  // namespace hoyo::test

/*
 * Checks coroutines that a component starts and the world resumes as frames pass: waits in game
 * time, nesting, failures, and their end together with the owner. The Runner supplies the routine
 * bodies and collects their traces, so a test starts routines on it, steps frames and compares
 * what was left behind.
 */
#include <memory>

#include "EngineFixture.h"
#include "platform/engine/Log.h"

namespace hoyo::test {
namespace {

// Counts live instances, to see that a stopped routine's locals are destroyed.
struct Guard {
    explicit Guard(int& live) : live_(live) { ++live_; }
    ~Guard() { --live_; }
    // Refers to a counter inside the Runner, so a routine's locals have to be destroyed before the
    // component is.
    int& live_;
};

class Runner : public Component {
public:
    std::vector<std::string> events;
    int live = 0;

    // The tag is taken by value so that the coroutine keeps its own copy; a reference to the
    // caller's temporary would dangle after the wait.
    Routine waitSeconds(double s, std::string tag) {
        Guard g(live);
        co_await seconds(s);
        events.push_back(tag + "@" + std::to_string(world().time().frameCount()));
    }
    // Has no end of its own, so live can return to 0 only when the routine is stopped from
    // outside.
    Routine forever() {
        Guard g(live);
        for (;;) co_await endOfFrame();
    }
    Routine outer() {
        events.push_back("outer begins");
        co_await inner();
        events.push_back("outer ends");
    }
    Routine inner() {
        co_await seconds(0.5);
        events.push_back("inner done");
    }
    Routine failing() {
        // A started routine runs at once up to its first wait, so this moves the throw out of
        // startCoroutine and into a later frame.
        co_await nextFrame();
        throw std::runtime_error("boom");
    }
};

TEST(Routine, WaitsCountGameTime) {
    World world;
    auto& r = world.createObject("R").addComponent<Runner>();
    r.startCoroutine(r.waitSeconds(1.0, "one"));
    r.startCoroutine(r.waitSeconds(0.5, "half"));
    // Half a second is 30 frames of 1/60 s, so after 29 nothing may have ended.
    runFrames(world, 29);
    EXPECT_TRUE(r.events.empty());
    runFrames(world, 1);
    EXPECT_EQ(r.events, (std::vector<std::string>{"half@30"}));
    world.time().setTimeScale(0.0f);
    runFrames(world, 100);
    EXPECT_EQ(r.events.size(), 1u) << "waits stand still at time scale 0";
    world.time().setTimeScale(1.0f);
    runFrames(world, 30);
    // The frame counter runs on at time scale 0 while the wait does not: 30 + 100 + 30 frames make
    // 160, of which 60 count towards the one second.
    EXPECT_EQ(r.events, (std::vector<std::string>{"half@30", "one@160"}));
    EXPECT_EQ(r.live, 0);
}

TEST(Routine, EndsSilentlyWhenItsOwnerGoesAway) {
    struct Case {
        const char* name;
        void (*stop)(World&, GameObject&);
    };
    const Case cases[] = {
        {"destroyed", [](World& w, GameObject& o) { w.destroy(o); }},
        {"deactivated", [](World&, GameObject& o) { o.setActive(false); }},
        {"parent deactivated", [](World&, GameObject& o) { o.parent()->setActive(false); }},
    };
    for (const Case& c : cases) {
        World world;
        GameObject& parent = world.createObject("P");
        GameObject& o = world.createObject("R", &parent);
        auto& r = o.addComponent<Runner>();
        r.startCoroutine(r.forever());
        r.startCoroutine(r.waitSeconds(0.1, "x"));
        // Two frames are well short of the 0.1 s wait, which needs six, so both routines are still
        // running when the owner goes.
        runFrames(world, 2);
        EXPECT_EQ(world.routines().running(), 2u) << c.name;
        int* live = &r.live;
        LogCapture log;
        c.stop(world, o);
        runFrames(world, 10);
        EXPECT_EQ(world.routines().running(), 0u) << c.name;
        // Once the owner is destroyed its Runner is gone too, so neither live nor r may be read in
        // that case.
        if (std::string(c.name) != "destroyed") {
            EXPECT_EQ(*live, 0) << c.name << ": the routine's locals are destroyed";
            EXPECT_TRUE(r.events.empty()) << c.name;
        }
        EXPECT_TRUE(log.lines().empty()) << c.name << ": silently";
    }
}

TEST(Routine, AwaitingAnotherRoutineResumesAfterIt) {
    World world;
    auto& r = world.createObject("R").addComponent<Runner>();
    r.startCoroutine(r.outer());
    EXPECT_EQ(r.events, (std::vector<std::string>{"outer begins"})) << "a started routine runs at once";
    // The inner wait takes 30 frames; one more leaves room for the outer routine to resume.
    runFrames(world, 31);
    EXPECT_EQ(r.events, (std::vector<std::string>{"outer begins", "inner done", "outer ends"}));
}

TEST(Routine, AFailureIsLoggedAndEndsOnlyThatRoutine) {
    World world;
    auto& r = world.createObject("R").addComponent<Runner>();
    LogCapture log;
    r.startCoroutine(r.failing());
    r.startCoroutine(r.waitSeconds(0.1, "other"));
    runFrames(world, 10);
    EXPECT_TRUE(log.contains("error: a timed sequence failed: boom"));
    EXPECT_EQ(r.events.size(), 1u);
}

TEST(Routine, ManyAtOnce) {
    World world;
    auto& r = world.createObject("R").addComponent<Runner>();
    // The waits run from 0 to 0.09 s, a hundred routines for each length; the longest needs six
    // frames, so ten are enough for all.
    for (int i = 0; i < 1000; ++i) r.startCoroutine(r.waitSeconds(0.01 * (i % 10), "t"));
    runFrames(world, 10);
    EXPECT_EQ(r.events.size(), 1000u);
    EXPECT_EQ(world.routines().running(), 0u);
}

}  // namespace
}  // namespace hoyo::test

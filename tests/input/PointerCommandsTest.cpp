/*
 * Runs small text scripts through the automation commands and checks what components and buttons
 * see of them. FakeHost parses the whole script before running any of it. Pointer commands act on
 * ScriptedInput, which drives Input, and each takes a frame in which InputProbe records the state
 * before the host clears it. A malformed script therefore fails with no frame run, while a command
 * that fails as it runs logs a message and stops the script with exit code 1.
 */
#include <gtest/gtest.h>

#include "FakeHost.h"
#include "platform/engine/Log.h"
#include "platform/input/PointerCommands.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"

namespace hoyo::test {
namespace {

// Notes what the input looked like in each frame's updates.
class InputProbe : public Component {
public:
    // A copy of the input as one update saw it. With no touch on screen the phase is filled in as
    // Ended, so look at touches first.
    struct Seen {
        bool down, held, up;
        glm::vec2 mouse;
        float mouseX, scroll;
        int touches;
        TouchPhase phase;
    };
    void update() override {
        // Needs the Input service to be registered before the first frame, as the fixture does.
        const Input& in = *world().service<Input>();
        seen.push_back({in.getMouseButtonDown(0), in.getMouseButton(0), in.getMouseButtonUp(0), in.mousePosition(),
                        in.getAxis("Mouse X"), in.getAxis("Mouse ScrollWheel"), in.touchCount(),
                        in.touchCount() ? in.getTouch(0).phase : TouchPhase::Ended});
    }
    std::vector<Seen> seen;
};

class PointerCommandsTest : public testing::Test {
protected:
    // Commands look for their services when they run, so both are registered here, before any
    // script.
    PointerCommandsTest() {
        world.setService<Input>(&input);
        world.setService<ScriptedInput>(&scripted);
        addEngineCommands(automation);
        PointerCommands::add(automation);
        probe = &world.createObject("probe").addComponent<InputProbe>();
    }

    // Declared ahead of scripted, world and host, which refer to it, so it is built before them
    // and destroyed after them.
    Input input;
    ScriptedInput scripted{input};
    World world{WallClock::Mode::Manual};
    Automation automation;
    FakeHost host{world, input};
    InputProbe* probe = nullptr;
};

TEST_F(PointerCommandsTest, EachPointerCommandLandsInAFrameOfItsOwn) {
    ASSERT_TRUE(host.run(automation, "press 100 200\nmove 130 200\nframes 1\nrelease\nscroll -2\n")) << host.error;
    // Five commands give five records, one each: press, move, an idle frame, release, scroll.
    ASSERT_EQ(probe->seen.size(), 5u);
    const auto& s = probe->seen;
    EXPECT_TRUE(s[0].down && s[0].held);
    EXPECT_EQ(s[0].mouse, glm::vec2(100, 200));
    EXPECT_TRUE(!s[1].down && s[1].held);
    // From x 100 to 130 is 30 pixels. The idle frame after it reads 0, so the movement is not
    // carried over.
    EXPECT_FLOAT_EQ(s[1].mouseX, 30 * Input::kAxisPerPixel);
    EXPECT_TRUE(s[2].held);
    EXPECT_EQ(s[2].mouseX, 0.0f);
    EXPECT_TRUE(s[3].up && !s[3].held);
    EXPECT_FLOAT_EQ(s[4].scroll, -2 * Input::kAxisPerNotch);
    EXPECT_EQ(host.exitCode, 0);
}

TEST_F(PointerCommandsTest, AScriptedFingerIsATouchAndThePointer) {
    ASSERT_TRUE(host.run(automation, "touch-begin 50 60\ntouch-move 80 60\nframes 1\ntouch-end\nframes 1\n"));
    const auto& s = probe->seen;
    ASSERT_EQ(s.size(), 5u);
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended};
    // Stops at four because the fifth frame has no touch left whose phase could be read.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s[i].touches, 1) << i;
        EXPECT_EQ(s[i].phase, phases[i]) << i;
    }
    EXPECT_EQ(s[4].touches, 0);
    EXPECT_TRUE(s[0].down);
    EXPECT_EQ(s[1].mouse, glm::vec2(80, 60));
    EXPECT_FLOAT_EQ(s[1].mouseX, 30 * Input::kAxisPerPixel);
    EXPECT_TRUE(s[3].up);
}

TEST_F(PointerCommandsTest, BadArgumentsAreRejectedBeforeAnythingRuns) {
    for (const char* script : {"press 1\n", "move a b\n", "scroll\n", "release 3\n", "click\n", "touch-begin 1 nan\n"}) {
        EXPECT_FALSE(host.run(automation, script)) << script;
        EXPECT_NE(host.error.find("line 1"), std::string::npos) << host.error;
    }
    // The host is shared by all the scripts above, so this covers each of them.
    EXPECT_EQ(host.framesRun, 0);
}

// The script must end in a newline, since the test appends another command to it.
struct FingerMisuse {
    const char* script;
    const char* message;
};

class FingerMisuseTest : public PointerCommandsTest, public testing::WithParamInterface<FingerMisuse> {};

TEST_P(FingerMisuseTest, StopsTheScriptWithExitCodeOne) {
    LogCapture log;
    // True because the script is well formed; the misuse shows only while it runs.
    ASSERT_TRUE(host.run(automation, std::string(GetParam().script) + "frames 10\n"));
    EXPECT_EQ(host.exitCode, 1);
    EXPECT_TRUE(log.contains(GetParam().message)) << GetParam().script;
    // Not zero, because commands before the failing one may have run their frames: the double
    // touch-begin case starts with a valid one.
    EXPECT_LT(host.framesRun, 10) << "nothing after the failing line runs";
}

INSTANTIATE_TEST_SUITE_P(Table, FingerMisuseTest,
                         testing::Values(FingerMisuse{"touch-move 1 1\n", "touch-move: no finger is down"},
                                         FingerMisuse{"touch-end\n", "touch-end: no finger is down"},
                                         FingerMisuse{"touch-begin 1 1\ntouch-begin 2 2\n",
                                                      "touch-begin: the finger is already down"}));

class ClickTest : public PointerCommandsTest {
protected:
    // Makes a button that adds its own name to clicked, so a test can tell which one was clicked
    // and how often.
    ui::Button& button(const std::string& name, GameObject* parent = nullptr) {
        auto& b = world.createObject(name, parent).addComponent<ui::Button>();
        // The name is captured by value because the listener runs after this call has returned.
        b.onClick.addListener([this, name] { clicked.push_back(name); });
        return b;
    }
    std::vector<std::string> clicked;
};

TEST_F(ClickTest, ClicksANestedButtonByNameAndRunsOneFrame) {
    GameObject& canvas = world.createObject("Canvas");
    GameObject& panel = world.createObject("Panel", &canvas);
    button("Jugar", &panel);
    ASSERT_TRUE(host.run(automation, "click Jugar\n"));
    EXPECT_EQ(clicked, std::vector<std::string>{"Jugar"});
    EXPECT_EQ(host.framesRun, 1);
    EXPECT_EQ(host.exitCode, 0);
}

TEST_F(ClickTest, PrefersTheClickableOneOfTwoNamesakes) {
    GameObject& hidden = world.createObject("HiddenPanel");
    // Created first and left interactable, so only its inactive parent rules it out. Taking the
    // first object with the name would pick this one.
    button("Volver", &hidden).interactable = true;
    hidden.setActive(false);
    button("Volver");
    ASSERT_TRUE(host.run(automation, "click Volver\n"));
    EXPECT_EQ(clicked.size(), 1u);
    EXPECT_EQ(host.exitCode, 0);
}

struct Unclickable {
    const char* name;
    const char* message;
};

class UnclickableTest : public ClickTest, public testing::WithParamInterface<Unclickable> {};

// All the objects are made for every case and the name picks one, so the message must fit that
// object's own reason. Nowhere is the name that none of them has.
TEST_P(UnclickableTest, IsAnErrorThatStopsTheScript) {
    // An inactive object, a locked button and a disabled component are three separate states, each
    // with its own message.
    button("Inactive").gameObject().setActive(false);
    button("Locked").interactable = false;
    button("Off").setEnabled(false);
    world.createObject("Label");
    LogCapture log;
    ASSERT_TRUE(host.run(automation, str("click ", GetParam().name, "\nframes 5\n")));
    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(host.exitCode, 1);
    // A click that fails does so before its frame, unlike the successful click above, which runs
    // one.
    EXPECT_EQ(host.framesRun, 0);
    EXPECT_TRUE(log.contains(GetParam().message)) << log.lines().size();
}

INSTANTIATE_TEST_SUITE_P(Table, UnclickableTest,
                         testing::Values(Unclickable{"Nowhere", "click: there is no object named \"Nowhere\""},
                                         Unclickable{"Label", "click: the object \"Label\" has no button"},
                                         Unclickable{"Inactive", "click: the button \"Inactive\" is not active"},
                                         Unclickable{"Locked", "click: the button \"Locked\" is not interactable"},
                                         Unclickable{"Off", "click: the button \"Off\" has its button disabled"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Neither service is registered here. The command still parses, and the lack of scripted input is
// reported when it runs.
TEST(PointerCommandsWithoutBackend, FailInsteadOfDoingNothing) {
    World world{WallClock::Mode::Manual};
    Input input;
    Automation automation;
    PointerCommands::add(automation);
    FakeHost host{world, input};
    LogCapture log;
    ASSERT_TRUE(host.run(automation, "press 1 1\n"));
    EXPECT_EQ(host.exitCode, 1);
    EXPECT_TRUE(log.contains("press: this run has no scripted input"));
}

}  // namespace
}  // namespace hoyo::test
